// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/EntryRef.h"

#include "common/BinaryFile.h"
#include "common/IoError.h"
#include "common/TextRoutines.h"
#include "quorvel-cli/CliSupport.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <vector>

namespace quorvel::cli {

namespace {

// The frame asked for by NAME#0, or by a number too large for an int: no frame byte gives it.
constexpr int NoSuchFrame = -1;

// Empty text does not count as digits, so "NAME#" keeps its "#" as part of the name and a bare "@"
// is refused. A sign is refused too, which std::from_chars alone would let through as a minus for
// an int.
bool AllDigits(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Gives -1 for anything that is no hex digit; ReadPrintableText tests both digits for that before
// it combines them.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = LowerLetter(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The name with its \xHH escapes undone.
std::string UnescapedName(const std::string& text, const std::string& ref) {
    const std::optional<std::string> name = ReadPrintableText(text);
    if (!name) {
        throw CliUsageError("bad escape in entry '" + ref + "' (write a byte as \\xHH)");
    }
    // The length is that of the decoded bytes, so "\x41" counts as one character, not four.
    if (name->empty() || name->size() > NameFieldSize) {
        throw CliUsageError("entry name '" + ref + "' must have 1 to 8 characters");
    }
    return *name;
}

// Written as "@3, @12", the form ByIndex reads, so that a user can type one of the positions back.
std::string PositionList(const ResourceSet& set, const std::vector<EntryPos>& found) {
    std::string text;
    for (const EntryPos& pos : found) {
        text += (text.empty() ? "@" : ", @") + std::to_string(DirectoryIndex(set, pos));
    }
    return text;
}

EntryPos ByIndex(const ResourceSet& set, const std::string& ref, const std::string& subject) {
    const std::string digits = ref.substr(1);
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // A number too large for std::size_t fails here as a bad ENTRY, while one that fits but lies
    // past the last entry is reported below as a missing position.
    if (!AllDigits(digits) || error != std::errc() || end != digits.data() + digits.size()) {
        throw CliUsageError("bad entry '" + ref + "' (@ needs a directory position)");
    }
    // With 10 bitmaps and 4 sounds, @9 is the last bitmap, @10 is sound 0 and @14 fails.
    const std::size_t bitmaps = set.TextureList.size();
    if (index < bitmaps) {
        return {EntryKind::Bitmap, index};
    }
    // `index` is at least `bitmaps` here, so the unsigned subtraction cannot wrap.
    if (index - bitmaps < set.SoundList.size()) {
        return {EntryKind::Sound, index - bitmaps};
    }
    throw CliFailure(subject, "no entry at position " + digits + " (the file has " +
                                  std::to_string(bitmaps + set.SoundList.size()) + " entries)");
}

} // namespace

// The inverse of ByIndex: the bitmaps keep their index and the sounds follow after the last of
// them.
std::size_t DirectoryIndex(const ResourceSet& set, const EntryPos& pos) {
    return pos.kind == EntryKind::Bitmap ? pos.index : set.TextureList.size() + pos.index;
}

void AssignPrintableText(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    out.clear();
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative and the shift below would
        // index outside Hex.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped as well, as \x5C, so a backslash in the output can only start
        // an escape and ReadPrintableText gets the same bytes back.
        if (byte >= 0x20 && byte <= 0x7E && byte != '\\') {
            out.push_back(c);
        } else {
            out += "\\x";
            out.push_back(Hex[byte >> 4]);
            out.push_back(Hex[byte & 15]);
        }
    }
}

std::optional<std::string> ReadPrintableText(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes.push_back(text[i]);
            continue;
        }
        // The length test comes first because the others read up to three characters ahead: "\x4"
        // has size 3, so 0 + 3 >= 3 refuses it.
        if (i + 3 >= text.size() || text[i + 1] != 'x' || HexValue(text[i + 2]) < 0 ||
            HexValue(text[i + 3]) < 0) {
            return std::nullopt;
        }
        // "\x5C" gives 5 * 16 + 12 = 92, a backslash, which goes straight to the result and is not
        // read as the start of another escape.
        bytes.push_back(static_cast<char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3])));
        i += 3;
    }
    return bytes;
}

std::string PrintableText(const std::string& text) {
    std::string printable;
    AssignPrintableText(printable, text);
    return printable;
}

// `pos` must lie within its list, as neither index is checked. Frame 0 stands for a single picture
// and adds no suffix, matching the frame ResolveEntry looks for when none is typed.
std::string EntryLabel(const ResourceSet& set, const EntryPos& pos) {
    if (pos.kind == EntryKind::Sound) {
        return PrintableText(set.SoundList[pos.index].EntryName);
    }
    const TTexture& texture = set.TextureList[pos.index];
    const int frame = texture.Header.AnimationFrame();
    return PrintableText(texture.EntryName) + (frame > 0 ? "#" + std::to_string(frame) : "");
}

const char* KindWord(EntryKind kind) {
    return kind == EntryKind::Bitmap ? "bitmap" : "sound";
}

std::optional<EntryKind> KindOfExtension(const std::string& path) {
    // The last dot of the whole path is taken, so "dir.v2/file" yields ".v2/file", which matches
    // no kind.
    const auto dot = path.rfind('.');
    const std::string extension = LowerText(dot == std::string::npos ? "" : path.substr(dot));
    if (extension == ".bmp" || extension == ".png") {
        return EntryKind::Bitmap;
    }
    if (extension == ".wav") {
        return EntryKind::Sound;
    }
    return std::nullopt;
}

std::optional<EntryKind> KindOfContent(const std::string& path) {
    std::vector<std::uint8_t> magic;
    try {
        BinaryFile file = BinaryFile::OpenRead(path);
        // Capped at the file's size, so a file shorter than four bytes gives a short `magic`, and
        // an empty one gives no kind.
        magic = file.Read(static_cast<std::size_t>(std::min<std::int64_t>(file.Size(), 4)));
    } catch (const IoError&) {
        // The replacement reports it when it reads the file.
        return std::nullopt;
    }
    if ((magic.size() >= 2 && magic[0] == 'B' && magic[1] == 'M') ||
        magic == std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}) {
        return EntryKind::Bitmap;
    }
    // RIFF (WAV), FORM (AIFF), fLaC and OggS: the sound files the conversion reads.
    for (const char* sound : {"RIFF", "FORM", "fLaC", "OggS"}) {
        // The size test must come first: std::equal compares as many characters as `magic` holds,
        // and fewer than four could match on a mere prefix.
        if (magic.size() == 4 && std::equal(magic.begin(), magic.end(), sound)) {
            return EntryKind::Sound;
        }
    }
    return std::nullopt;
}

// Splits `ref` into name and frame, collects every match in directory order, narrows several by
// `preferred`, and returns the entry only if exactly one is left.
EntryPos ResolveEntry(const ResourceSet& set, const std::string& ref, const std::string& subject,
                      std::optional<EntryKind> preferred) {
    if (ref.starts_with("@")) {
        return ByIndex(set, ref, subject);
    }
    std::string namePart = ref;
    std::string frameDigits; // as typed after the '#'; empty for a single picture or a sound
    int frame = 0;
    // Only a last "#" followed by nothing but digits marks a frame: "a#b#2" is frame 2 of "a#b",
    // while "a#b" is a plain name.
    if (const auto hash = ref.rfind('#');
        hash != std::string::npos && AllDigits(ref.substr(hash + 1))) {
        frameDigits = ref.substr(hash + 1);
        namePart = ref.substr(0, hash);
        // Every number is well formed; one that no frame byte gives just finds no frame.
        const char* digits = frameDigits.data();
        // On overflow std::from_chars leaves `frame` at 0, which would match a single picture;
        // NoSuchFrame prevents that, and does the same for a typed "#0".
        if (std::from_chars(digits, digits + frameDigits.size(), frame).ec != std::errc() ||
            frame < 1) {
            frame = NoSuchFrame;
        }
    }
    const bool framed = !frameDigits.empty();
    // Escapes are undone after the split, so a name that itself ends in "#1" can be typed with
    // \x23 for the "#".
    const std::string name = UnescapedName(namePart, ref);

    std::vector<EntryPos> found;
    int animationFrames = 0;
    for (std::size_t i = 0; i < set.TextureList.size(); ++i) {
        const TTexture& texture = set.TextureList[i];
        if (!SameTextWithoutCase(texture.EntryName, name)) {
            continue;
        }
        const int number = texture.Header.AnimationFrame();
        // The highest frame number under this name is kept even when the frame does not match,
        // since the messages for an empty result need it.
        animationFrames = std::max(animationFrames, number);
        if (number == frame) {
            found.push_back({EntryKind::Bitmap, i});
        }
    }
    // Sounds have no frames, so NAME#N never matches one.
    if (!framed) {
        for (std::size_t i = 0; i < set.SoundList.size(); ++i) {
            if (SameTextWithoutCase(set.SoundList[i].EntryName, name)) {
                found.push_back({EntryKind::Sound, i});
            }
        }
    }
    const std::string shown = PrintableText(name);
    // The preference only breaks ties: a single match of the other kind is still returned, and the
    // caller has to compare kinds, as RunExport does.
    if (found.size() > 1 && preferred) {
        std::vector<EntryPos> ofKind;
        std::copy_if(found.begin(), found.end(), std::back_inserter(ofKind),
                     [&](const EntryPos& pos) { return pos.kind == *preferred; });
        // When no match is of the preferred kind, all are kept, so the message below lists their
        // positions instead of claiming that nothing was found.
        if (!ofKind.empty()) {
            found = ofKind;
        }
    }
    // Still possible after the narrowing, as when two bitmaps share both name and frame; only
    // @INDEX tells those apart.
    if (found.size() > 1) {
        throw CliFailure(subject, "'" + ref + "' names several entries (" +
                                      PositionList(set, found) +
                                      "); name one by its position as @INDEX");
    }
    if (found.empty()) {
        if (!framed && animationFrames > 0) {
            throw CliFailure(subject, "'" + ref + "' is an animation; name one of its frames as " +
                                          shown + "#1 to " + shown + "#" +
                                          std::to_string(animationFrames));
        }
        if (framed && animationFrames > 0) {
            // Shows the digits as typed, because `frame` may have become NoSuchFrame: "#0" is
            // reported as frame 0, not -1.
            throw CliFailure(subject, "no frame " + frameDigits + " of '" + shown +
                                          "' (its frames are #1 to #" +
                                          std::to_string(animationFrames) + ")");
        }
        throw CliFailure(subject,
                         framed ? "no frame " + frameDigits + " of a bitmap named '" + shown + "'"
                                : "no bitmap or sound named '" + ref + "'");
    }
    return found.front();
}

// The result has three characters whatever the flags, each letter in a fixed place: transparent
// and compressed without see-through gives "T-C".
std::string BitmapFlagLetters(std::uint8_t flags) {
    std::string letters;
    letters += (flags & FlagTransparent) ? 'T' : '-';
    letters += (flags & FlagSeeThrough) ? 'S' : '-';
    letters += (flags & FlagCompressed) ? 'C' : '-';
    return letters;
}

} // namespace quorvel::cli
