// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a mission file holds, read with the rules every program of the tool set shares: its keyword
// lines ("name = C.O.D.", "num_levels = 3", any other "key = value"), its levels and secret levels
// in line order, and the lines that name no file an archive can hold. One reader for the builder,
// the packer where it reads, and the mission check.
//
// The rules: a line ends at CR, LF or CR LF; a zero byte ends its text; blanks and tabs before
// its text are dropped; empty lines are skipped. A keyword line is a word of letters, digits, "_"
// and "-", then "=" (blanks around both allowed); where a dot falls does not matter. Every other
// non-empty line is a level line: its file name is the text up to the first blank, tab, comma or
// byte 0xFF. Level lines after a "num_secrets" line are secret levels, "NAME,N" attaching one to
// normal level N (1 for the first); a later "num_levels" line makes the lines after it normal
// levels again. A level line whose name cannot be an archive member's name (longer than the
// 13-byte name field, or with a drive or directory part) is skipped and listed with the reason.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::formats {

struct MissionKeyword {
    std::string key;      // as written, case kept
    std::string value;    // the text after "=", without the blanks and tabs around it
    std::size_t line = 0; // from 1
};

struct MissionLevel {
    std::string name; // the archive member's name, case kept
    std::size_t line = 0;
};

struct MissionSecretLevel {
    std::string name;
    std::size_t line = 0;
    // The number after the comma: the normal level it is attached to. Nothing when the line gives
    // no decimal number there (or one too large to hold).
    std::optional<long long> attachedTo;
};

enum class MissionSkipReason {
    NameTooLong,   // longer than the 13-byte name field of an archive entry
    DirectoryPart, // a drive or directory before the file name ("levels\LEVEL01.RDL")
    NoFileName,    // nothing before the first comma or 0xFF
};

struct MissionSkippedLine {
    std::string text; // the line's text, blanks before it dropped
    std::string name; // the name it gives, as for a level line
    std::size_t line = 0;
    MissionSkipReason reason = MissionSkipReason::NoFileName;
};

// The reason as the programs say it ("level file name longer than 13 characters").
std::string_view MissionSkipText(MissionSkipReason reason);

struct MissionContents {
    std::vector<MissionKeyword> keywords;         // in line order
    std::vector<MissionLevel> levels;             // the normal levels, in line order
    std::vector<MissionSecretLevel> secretLevels; // in line order
    std::vector<MissionSkippedLine> skipped;      // in line order

    // The first keyword line of that key, compared without regard to case; nullptr when none.
    const MissionKeyword* Keyword(std::string_view key) const;
};

MissionContents ReadMissionContents(std::span<const std::uint8_t> text);

} // namespace quorvel::formats
