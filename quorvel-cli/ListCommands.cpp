// SPDX-License-Identifier: GPL-3.0-or-later
// info and list: what a resource file holds, for people and for scripts.

#include "common/TextRoutines.h"
#include "editor/core/DescriptionIndex.h"
#include "editor/core/SharedBodies.h"
#include "editor/core/images/GameDataCategories.h"
#include "editor/core/sounds/SoundCollection.h"
#include "editor/core/sounds/SoundRow.h"
#include "quorvel-cli/Commands.h"
#include "quorvel-cli/EntryRef.h"
#include "quorvel-cli/Session.h"

#include <algorithm>
#include <string_view>

namespace quorvel::cli {

namespace {

// Prints what an opened resource set holds, as a short summary or as one line for each entry. For
// the list, Rows turns a directory position into the text fields of a single reused EntryRow, and
// PrintTsv or PrintTable appends those fields to a string that Flush writes out in blocks.
// Positions run through the bitmaps first and the sounds after them, so sound s stands at the
// number of bitmaps plus s. The summary goes straight to the stream and needs no rows.
struct EntryRow {
    std::size_t index = 0;
    EntryKind kind = EntryKind::Bitmap;
    std::string name;
    std::string frame;       // bitmaps: the frame byte
    std::string width;       // bitmaps
    std::string height;      // bitmaps
    std::string length;      // sounds: bytes
    std::string seconds;     // sounds
    std::string flags;       // bitmaps: the flags byte; sounds: "P" when packed
    std::string flagLetters; // bitmaps: TSC; sounds: P
    std::string category;
    std::string description;
    bool patched = false; // a bitmap of the texture patch opened over the file
};

// Strips blanks in front only; those at the end stay. Text of nothing but blanks gives an empty
// string.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Shared by bitmaps and sounds. It overwrites both fields, so nothing of the row before shows
// through.
void Describe(EntryRow& row, const DescriptionRecord& record) {
    AssignPrintableText(row.category, record.DescCategory());
    AssignPrintableText(row.description, record.DescText());
}

// The rows one at a time into one row, whose strings keep their room from row to row: a list
// of thousands of entries then allocates next to nothing.
class Rows {
public:
    // Keeps references to the set, the program data and the arguments, so all three must outlive
    // this object. Only the bitmap records are taken over.
    Rows(const ResourceSet& set, const ProgramData& data, BitmapRecordsByName ownBitmaps,
         const ParsedArgs& args)
        : set_(set), data_(data), descriptions_(data, std::move(ownBitmaps)), args_(args) {}

    // At, NameAt and SizeAt take positions from 0 to one less than this and do not check them.
    std::size_t Count() const { return set_.TextureList.size() + set_.SoundList.size(); }
    // Whether a texture patch is open over the file: the rows then say which entries it patches.
    bool MarksPatches() const { return args_.Has("--patch"); }

    // Returns the same row on each call, so the caller must be done with one row before asking for
    // the next. With 3 bitmaps, position 4 is SoundList[1].
    const EntryRow& At(std::size_t i) {
        const std::size_t bitmaps = set_.TextureList.size();
        row_.index = i;
        // Set for both kinds, so that a sound does not inherit the mark of a bitmap before it.
        row_.patched = Patched(set_, args_, i);
        if (i < bitmaps) {
            const TTexture& texture = set_.TextureList[i];
            row_.kind = EntryKind::Bitmap;
            AssignPrintableText(row_.name, texture.EntryName);
            row_.frame = std::to_string(texture.Header.Frame);
            row_.width = std::to_string(texture.Width);
            row_.height = std::to_string(texture.Height);
            row_.length.clear();
            row_.seconds.clear();
            row_.flags = std::to_string(texture.Header.Flags);
            row_.flagLetters = BitmapFlagLetters(texture.Header.Flags);
            Describe(row_, descriptions_.BitmapRecord(texture.EntryName));
        } else {
            const TSound& sound = set_.SoundList[i - bitmaps];
            row_.kind = EntryKind::Sound;
            AssignPrintableText(row_.name, sound.EntryName);
            // The row may still hold a bitmap: without the clearing, the first sound would show
            // the last bitmap's frame and size.
            row_.frame.clear();
            row_.width.clear();
            row_.height.clear();
            row_.length = std::to_string(sound.Header.Length);
            row_.seconds = Trimmed(SoundLengthText(sound.Header.Length, sound.Rate));
            // An unpacked sound has empty flags here, for the tab-separated list, while
            // flagLetters gets a "-" for the table.
            row_.flags = sound.Packed() ? "P" : "";
            row_.flagLetters = sound.Packed() ? "P" : "-";
            // For a sound the index gives a position in SoundDescs, where for a bitmap it gives
            // the record itself.
            Describe(row_, data_.SoundDescs[std::size_t(descriptions_.Sound(sound.EntryName))]);
        }
        return row_;
    }

    // The name column's text (escaped: up to four characters a byte) without the rest of the row.
    std::string NameAt(std::size_t i) const {
        // Must give the same text as At puts in the row's name, since PrintTable measures the
        // column with this and prints the other.
        const std::size_t bitmaps = set_.TextureList.size();
        return PrintableText(i < bitmaps ? set_.TextureList[i].EntryName
                                         : set_.SoundList[i - bitmaps].EntryName);
    }

    // The size column's text without the rest of the row.
    std::string SizeAt(std::size_t i) const {
        // Must build the same text as the size in PrintTable's second pass, or the column is
        // measured wrongly. A bitmap of 64 by 32 gives "64 x 32", 7 characters.
        const std::size_t bitmaps = set_.TextureList.size();
        if (i < bitmaps) {
            const TTexture& texture = set_.TextureList[i];
            return std::to_string(texture.Width) + " x " + std::to_string(texture.Height);
        }
        const TSound& sound = set_.SoundList[i - bitmaps];
        const auto length = sound.Header.Length;
        return std::to_string(length) + " (" + Trimmed(SoundLengthText(length, sound.Rate)) + " s)";
    }

private:
    const ResourceSet& set_;
    const ProgramData& data_;
    const DescriptionIndex descriptions_;
    const ParsedArgs& args_;
    // The one row that At fills again and again and hands out by reference.
    EntryRow row_;
};

// The text goes out in blocks of this size: few writes, and memory that does not grow with the
// list.
constexpr std::size_t OutputBlock = 65536;

// Empties the string after writing, so the caller can go on appending to it at once.
void Flush(std::ostream& out, std::string& text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    text.clear();
}

// Writes 11 columns, or 12 with a texture patch. The description comes after the loop over the
// other fields because a tab follows each of those.
void PrintTsv(std::ostream& out, Rows& rows) {
    std::string text = "index\tkind\tname\tframe\twidth\theight\tlength\tseconds\tflags\t"
                       "category\tdescription";
    text += rows.MarksPatches() ? "\tpatched\n" : "\n";
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const EntryRow& r = rows.At(i);
        // A named string, because the view in the field list below only points at its characters.
        const std::string index = std::to_string(r.index);
        // The order here must match the column names in the heading line.
        for (const std::string_view field :
             {std::string_view(index), std::string_view(KindWord(r.kind)), std::string_view(r.name),
              std::string_view(r.frame), std::string_view(r.width), std::string_view(r.height),
              std::string_view(r.length), std::string_view(r.seconds), std::string_view(r.flags),
              std::string_view(r.category)}) {
            text += field;
            text += '\t';
        }
        text += r.description;
        if (rows.MarksPatches()) {
            // An unpatched entry still gets the tab, so that each row has as many fields as the
            // heading.
            text += r.patched ? "\tyes" : "\t";
        }
        text += '\n';
        // Tested after a whole row, so a block can exceed the limit by part of a row, and a row is
        // never split between two writes.
        if (text.size() >= OutputBlock) {
            Flush(out, text);
        }
    }
    // Writes what is left below the block size; for an empty set that is the heading alone.
    Flush(out, text);
}

// Goes through the entries twice, first to measure the two columns of varying width and then to
// print, because the heading needs the final widths before any row is written.
void PrintTable(std::ostream& out, Rows& rows) {
    // Wide enough for the longest name and size and a blank behind them: an escaped name, or a
    // sound of 100 s or more, is longer than the usual column.
    std::size_t nameWidth = 10;
    std::size_t sizeWidth = 18;
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        // The extra 1 is the blank behind the text: a name of 12 characters makes the column 13
        // wide, while one of 9 or fewer leaves it at 10.
        nameWidth = std::max(nameWidth, rows.NameAt(i).size() + 1);
        sizeWidth = std::max(sizeWidth, rows.SizeAt(i).size() + 1);
    }
    std::string text;
    Field(text, "index", 7);
    Field(text, "kind", 8);
    Field(text, "name", nameWidth);
    Field(text, "frame", 7);
    Field(text, "size", sizeWidth);
    Field(text, "flags", 7);
    if (rows.MarksPatches()) {
        Field(text, "patch", 7);
    }
    Field(text, "cat", 5);
    text += "description\n";
    std::string size;
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const EntryRow& r = rows.At(i);
        const bool bitmap = r.kind == EntryKind::Bitmap;
        // The same text as SizeAt builds, here from the row's fields; a change to one needs the
        // same change in the other.
        size = bitmap ? r.width + " x " + r.height : r.length + " (" + r.seconds + " s)";
        Field(text, std::to_string(r.index), 7);
        Field(text, KindWord(r.kind), 8);
        Field(text, r.name, nameWidth);
        // A sound's frame is empty, so a dash stands in its column.
        Field(text, bitmap ? std::string_view(r.frame) : std::string_view("-"), 7);
        Field(text, size, sizeWidth);
        Field(text, r.flagLetters, 7);
        if (rows.MarksPatches()) {
            Field(text, r.patched ? "yes" : "", 7);
        }
        Field(text, r.category, 5);
        // Last and without a width, so a description of any length moves no other column.
        text += r.description;
        text += '\n';
        if (text.size() >= OutputBlock) {
            Flush(out, text);
        }
    }
    Flush(out, text);
}

// A sound file or a data file's sounds: no bitmaps, no directory offset, no colours; the rate of
// its sounds and where they are.
void PrintSoundCollectionInfo(std::ostream& out, const ResourceSet& set) {
    // Without sounds there is no first one to take the rate from, so the rate is asked for by the
    // file's path instead.
    out << "Sounds: " << set.SoundList.size() << '\n'
        << "Rate: "
        << (set.SoundList.empty() ? SoundFileRate(set.MainPIG) : set.SoundList.front().Rate)
        << " samples per second\n";
    if (set.Holder == SoundHolder::GameDataFile) {
        out << "Sound area offset: " << set.SoundAreaOffset << '\n';
    }
    out << "Sound data start: " << set.DataAreaStart << '\n';
    for (const SharedBodyGroup& group : SharedBodies(set)) {
        out << "Shared body: " << PrintableText(SharedBodyText(group)) << '\n';
    }
}

} // namespace

// Demands exactly `count` operands. When there are too many, it names the first surplus one: with
// a count of 1 and three operands, that is the second.
void ExpectOperands(const ParsedArgs& args, std::size_t count, const char* what) {
    if (args.operands.size() < count) {
        throw CliUsageError(std::string("missing ") + what);
    }
    if (args.operands.size() > count) {
        throw CliUsageError("unexpected argument '" + args.operands[count] + "'");
    }
}

int RunInfo(const ParsedArgs& args, CliStreams& io) {
    ExpectOperands(args, 1, "FILE.PIG");
    const std::string& path = args.operands[0];
    const ResourceSet set = OpenResourceFile(args, path);
    io.out << "File: " << path << '\n' << "Layout: " << LayoutText(set) << '\n';
    // Sound collections leave here, before the data file is opened, since no palette is reported
    // for them.
    if (set.Holder != SoundHolder::ResourceFile) {
        PrintSoundCollectionInfo(io.out, set);
        return Success;
    }
    io.out << "Directory offset: " << set.DirectoryOffset << '\n'
           << "Bitmaps: " << set.TextureList.size() << '\n'
           << "Sounds: " << set.SoundList.size() << '\n'
           << "Packed sounds: "
           << std::count_if(set.SoundList.begin(), set.SoundList.end(),
                            [](const TSound& sound) { return sound.Packed(); })
           << '\n'
           << "Data area start: " << set.DataAreaStart << '\n';
    if (const std::string* patch = args.Value("--patch")) {
        // The set was just opened and nothing has edited it, so a bitmap with replacement data got
        // it on opening.
        const auto patched = std::count_if(
            set.TextureList.begin(), set.TextureList.end(),
            [](const TTexture& texture) { return texture.ReplacementData.has_value(); });
        io.out << "Texture patch: " << *patch << " (" << patched
               << (patched == 1 ? " bitmap" : " bitmaps") << ")\n";
    }
    // Needed only to tell which palette is in use.
    DataFile data(args, set.MainPIG, io);
    io.out << "Palette: " << PaletteSourceText(data.CurrentPaletteSource()) << '\n';
    for (const SharedBodyGroup& group : SharedBodies(set)) {
        io.out << "Shared body: " << PrintableText(SharedBodyText(group)) << '\n';
    }
    return Success;
}

// Writes one warning for each group of entries that share a body, to the error stream, apart from
// the normal output. It returns nothing, so the caller is not told whether there were any.
void WarnOfSharedBodies(CliStreams& io, const ResourceSet& set) {
    for (const SharedBodyGroup& group : SharedBodies(set)) {
        ReportFailure(io.err, set.MainPIG,
                      "warning: " + PrintableText(SharedBodyText(group)) + "; each gets a file");
    }
}

// Opens the set and the data file before the rows, which refer to both and so must be destroyed
// first.
int RunList(const ParsedArgs& args, CliStreams& io) {
    ExpectOperands(args, 1, "FILE.PIG");
    const ResourceSet set = OpenResourceFile(args, args.operands[0]);
    DataFile data(args, set.MainPIG, io);
    LaterGameDescriptions own = DescribeLaterGameBitmaps(set);
    // A fault in these descriptions is only a warning: the list is still printed, with the records
    // that did come back.
    if (own.Fault) {
        io.err << ProgramName << ": warning: " << CategoriesFaultText(*own.Fault) << '\n';
    }
    // Moves the records out of `own`, so its fault has to be reported before this and its records
    // not used after.
    Rows rows(set, data.Get(), std::move(own.Records), args);
    if (args.Has("--tsv")) {
        PrintTsv(io.out, rows);
    } else {
        PrintTable(io.out, rows);
    }
    return Success;
}

} // namespace quorvel::cli
