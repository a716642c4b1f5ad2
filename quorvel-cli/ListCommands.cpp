// info and list: what a resource file holds, for people and for scripts.

#include "common/TextRoutines.h"
#include "editor/core/DescriptionIndex.h"
#include "editor/core/sounds/SoundRow.h"
#include "quorvel-cli/Commands.h"
#include "quorvel-cli/EntryRef.h"
#include "quorvel-cli/Session.h"

#include <algorithm>
#include <iomanip>

namespace quorvel::cli {

namespace {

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
};

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// T transparent, S see-through, C compressed, '-' for each that is clear.
std::string FlagLetters(std::uint8_t flags) {
    std::string letters;
    letters += (flags & FlagTransparent) ? 'T' : '-';
    letters += (flags & FlagSeeThrough) ? 'S' : '-';
    letters += (flags & FlagCompressed) ? 'C' : '-';
    return letters;
}

void Describe(EntryRow& row, const DescRecord& record) {
    row.category = PrintableText(record.DescCategory());
    row.description = PrintableText(record.DescText());
}

std::vector<EntryRow> EntryRows(const ResourceSet& set, const ProgramData& data) {
    const DescriptionIndex descriptions(data);
    std::vector<EntryRow> rows;
    rows.reserve(set.TextureList.size() + set.SoundList.size());
    for (std::size_t i = 0; i < set.TextureList.size(); ++i) {
        const TTexture& texture = set.TextureList[i];
        EntryRow row;
        row.index = i;
        row.name = PrintableText(texture.EntryName);
        row.frame = std::to_string(texture.Header.Frame);
        row.width = std::to_string(texture.Width);
        row.height = std::to_string(texture.Height);
        row.flags = std::to_string(texture.Header.Flags);
        row.flagLetters = FlagLetters(texture.Header.Flags);
        Describe(row, data.BitmapDescs[std::size_t(descriptions.Bitmap(texture.EntryName))]);
        rows.push_back(row);
    }
    for (std::size_t i = 0; i < set.SoundList.size(); ++i) {
        const TSound& sound = set.SoundList[i];
        EntryRow row;
        row.index = set.TextureList.size() + i;
        row.kind = EntryKind::Sound;
        row.name = PrintableText(sound.EntryName);
        row.length = std::to_string(sound.Header.Length);
        row.seconds = Trimmed(SoundLengthText(sound.Header.Length));
        row.flags = sound.Packed() ? "P" : "";
        row.flagLetters = sound.Packed() ? "P" : "-";
        Describe(row, data.SoundDescs[std::size_t(descriptions.Sound(sound.EntryName))]);
        rows.push_back(row);
    }
    return rows;
}

void PrintTsv(std::ostream& out, const std::vector<EntryRow>& rows) {
    out << "index\tkind\tname\tframe\twidth\theight\tlength\tseconds\tflags\tcategory\t"
           "description\n";
    for (const EntryRow& r : rows) {
        out << r.index << '\t' << KindWord(r.kind) << '\t' << r.name << '\t' << r.frame << '\t'
            << r.width << '\t' << r.height << '\t' << r.length << '\t' << r.seconds << '\t'
            << r.flags << '\t' << r.category << '\t' << r.description << '\n';
    }
}

std::string SizeText(const EntryRow& row) {
    return row.kind == EntryKind::Bitmap ? row.width + " x " + row.height
                                         : row.length + " (" + row.seconds + " s)";
}

void PrintTable(std::ostream& out, const std::vector<EntryRow>& rows) {
    // Wide enough for the longest size and a blank behind it: a sound of 100 s or more is longer
    // than the usual column.
    int sizeWidth = 18;
    for (const EntryRow& r : rows) {
        sizeWidth = std::max(sizeWidth, static_cast<int>(SizeText(r).size()) + 1);
    }
    out << std::left;
    out << std::setw(7) << "index" << std::setw(8) << "kind" << std::setw(10) << "name"
        << std::setw(7) << "frame" << std::setw(sizeWidth) << "size" << std::setw(7) << "flags"
        << std::setw(5) << "cat"
        << "description\n";
    for (const EntryRow& r : rows) {
        out << std::setw(7) << r.index << std::setw(8) << KindWord(r.kind) << std::setw(10)
            << r.name << std::setw(7) << (r.kind == EntryKind::Bitmap ? r.frame : "-")
            << std::setw(sizeWidth) << SizeText(r) << std::setw(7) << r.flagLetters << std::setw(5)
            << r.category << r.description << '\n';
    }
}

} // namespace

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
    const ResourceSet set = OpenResourceFile(path);
    io.out << "File: " << path << '\n'
           << "Layout: version " << RealToText(set.ResVersion, 3, 1) << '\n'
           << "Directory offset: " << set.DirectoryOffset << '\n'
           << "Bitmaps: " << set.TextureList.size() << '\n'
           << "Sounds: " << set.SoundList.size() << '\n'
           << "Packed sounds: "
           << std::count_if(set.SoundList.begin(), set.SoundList.end(),
                            [](const TSound& sound) { return sound.Packed(); })
           << '\n'
           << "Data area start: " << set.DataAreaStart << '\n';
    return Success;
}

int RunList(const ParsedArgs& args, CliStreams& io) {
    ExpectOperands(args, 1, "FILE.PIG");
    const ResourceSet set = OpenResourceFile(args.operands[0]);
    DataFile data(args.Value("--data"));
    const std::vector<EntryRow> rows = EntryRows(set, data.Get());
    if (args.Has("--tsv")) {
        PrintTsv(io.out, rows);
    } else {
        PrintTable(io.out, rows);
    }
    return Success;
}

} // namespace quorvel::cli
