// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/Manifest.h"

#include "quorvel-cli/CliSupport.h"

#include <charconv>
#include <sstream>

namespace quorvel::cli {

namespace {

// Turns exported entries into the tab-separated manifest text and finds them again from it. On the
// way out, ManifestRowFor describes an entry and ManifestText writes the rows; on the way back,
// ParseManifest checks the layout line by line and ManifestEntry compares each row with the
// resource set. Names stay in their printable form in both directions, so the two sides can be
// compared without decoding. Bad input ends in a CliFailure, so no partial list of rows is
// returned.
constexpr const char* ColumnLine = "file\tindex\tkind\tname\tframe";

// Keeps empty fields: a line ending in a tab gives an empty last field, which is how a sound's
// missing frame arrives.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        // At the last field `tab` is npos, and substr cuts the overlong count down to the rest of
        // the line.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

// Accepts decimal digits only, over the whole text: a sign, a blank, an empty text or an overflow
// fails. After a failure `value` must not be used, since "12x" has already set it to 12.
bool ParseNumber(const std::string& text, std::size_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// A name inside the directory: no path, nothing that climbs out of it.
bool PlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// `where` names the manifest and the line, so each refusal points at its row.
ManifestRow ParseRow(const std::string& line, const std::string& where) {
    const std::vector<std::string> fields = Fields(line);
    if (fields.size() != 5) {
        throw CliFailure(where,
                         "expected 5 tab-separated fields, found " + std::to_string(fields.size()));
    }
    ManifestRow row;
    row.file = fields[0];
    if (!PlainFileName(row.file)) {
        throw CliFailure(where, "'" + PrintableText(row.file) +
                                    "' is not a plain file name in the directory");
    }
    if (!ParseNumber(fields[1], row.index)) {
        throw CliFailure(where, "bad directory position '" + PrintableText(fields[1]) + "'");
    }
    // Taken as written; whether it fits the entry is only tested in ManifestEntry.
    row.name = fields[3];
    std::size_t frame = 0;
    // The number is parsed before its range is tested, so 255 passes and 256 is refused.
    if (fields[2] == "bitmap" && ParseNumber(fields[4], frame) && frame <= 255) {
        row.kind = EntryKind::Bitmap;
        row.frame = static_cast<int>(frame);
    } else if (fields[2] == "sound" && fields[4].empty()) {
        // The frame stays at -1, as ManifestRowFor leaves it for a sound, so that the two rows can
        // compare equal.
        row.kind = EntryKind::Sound;
    } else {
        throw CliFailure(where, "bad kind or frame '" + PrintableText(fields[2]) + "', '" +
                                    PrintableText(fields[4]) + "'");
    }
    return row;
}

} // namespace

// `pos.index` counts within the list of its kind, while the row stores the position in the whole
// directory. The position must exist in the set; it is not checked here.
ManifestRow ManifestRowFor(const ResourceSet& set, const EntryPos& pos, const std::string& file) {
    ManifestRow row;
    row.file = file;
    row.index = DirectoryIndex(set, pos);
    row.kind = pos.kind;
    if (pos.kind == EntryKind::Bitmap) {
        row.name = PrintableText(set.TextureList[pos.index].EntryName);
        row.frame = set.TextureList[pos.index].Header.Frame;
    } else {
        row.name = PrintableText(set.SoundList[pos.index].EntryName);
    }
    return row;
}

std::string ManifestText(const std::vector<ManifestRow>& rows, const std::string& pigPath) {
    std::ostringstream text;
    text << "# quorvel-cli export of " << PrintableText(pigPath) << '\n' << ColumnLine << '\n';
    for (const ManifestRow& row : rows) {
        // A frame of 0 is a real value and is written as "0"; only the -1 of a sound becomes an
        // empty field.
        text << row.file << '\t' << row.index << '\t' << KindWord(row.kind) << '\t' << row.name
             << '\t' << (row.frame >= 0 ? std::to_string(row.frame) : "") << '\n';
    }
    return text.str();
}

std::vector<ManifestRow> ParseManifest(const std::string& text, const std::string& subject) {
    std::vector<ManifestRow> rows;
    std::istringstream lines(text);
    std::string line;
    bool columnsSeen = false;
    // The number goes up for skipped lines too, so messages give the line as an editor shows it.
    for (int number = 1; std::getline(lines, line); ++number) {
        // A file saved with CR LF line ends would otherwise fail at the column line, and a sound's
        // empty frame would hold the CR.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::string where = subject + ": line " + std::to_string(number);
        if (!columnsSeen) {
            if (line != ColumnLine) {
                throw CliFailure(where, "not a quorvel-cli manifest (no column line)");
            }
            columnsSeen = true;
            continue;
        }
        rows.push_back(ParseRow(line, where));
    }
    // Reached for an empty text or one of comments alone. A manifest with the column line but no
    // rows is valid and gives an empty list.
    if (!columnsSeen) {
        throw CliFailure(subject, "not a quorvel-cli manifest (no column line)");
    }
    return rows;
}

EntryPos ManifestEntry(const ResourceSet& set, const ManifestRow& row, const std::string& subject) {
    const std::size_t bitmaps = set.TextureList.size();
    EntryPos pos;
    bool same = false;
    if (row.kind == EntryKind::Bitmap && row.index < bitmaps) {
        pos = {EntryKind::Bitmap, row.index};
        // Builds the row afresh from the set and compares it whole. The file name is passed
        // through and so matches itself; the position, kind, name and frame decide.
        same = ManifestRowFor(set, pos, row.file) == row;
    } else if (row.kind == EntryKind::Sound && row.index >= bitmaps &&
               row.index - bitmaps < set.SoundList.size()) {
        // With 10 bitmaps, a sound row at position 12 means SoundList[2]. The test before it keeps
        // the subtraction from wrapping below zero.
        pos = {EntryKind::Sound, row.index - bitmaps};
        same = ManifestRowFor(set, pos, row.file) == row;
    }
    // Also catches a position past the end or one that belongs to the other kind, since `same`
    // then was never set.
    if (!same) {
        throw CliFailure(subject, "position " + std::to_string(row.index) +
                                      " of the resource file "
                                      "is not the " +
                                      KindWord(row.kind) + " '" + row.name + "' that " + row.file +
                                      " was exported from");
    }
    // export-all writes no file for a packed sound; a row naming one was written by hand.
    if (pos.kind == EntryKind::Sound && set.SoundList[pos.index].Packed()) {
        throw CliFailure(subject, row.file + ": " +
                                      PrintableText(PackedSoundText(set.SoundList[pos.index])));
    }
    return pos;
}

} // namespace quorvel::cli
