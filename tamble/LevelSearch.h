// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level search: DOS wildcard patterns over the regular files of one directory.

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::tamble {

// DOS matching of a NAME.EXT pattern, without regard to case. Name and extension are matched
// separately (at the last dot); in each, "*" matches the rest of that part (pattern characters
// after it are ignored, as DOS does), "?" matches one character or nothing at the part's end.
bool MatchesDosPattern(std::string_view pattern, std::string_view fileName);

// Whether a found name is a DOS NAME.EXT: 1 to 8 characters, an optional dot and at most 3
// more, none of them a blank or one of the characters DOS keeps out of names (a comma would end
// the name in a mission file's line). The mission file and the archive carry no other names.
bool IsDosFileName(std::string_view name);

struct FoundFile {
    std::string dosName;  // the name as DOS reports it: upper case
    std::string realName; // the name on disk, to open it by
};

// The entries of the directory that are not directories and not hidden (no leading dot) and
// match the pattern, in upper-case name order so that a run is repeatable; of names that differ
// only in case, one. A directory that cannot be read gives none.
// The pattern is a DOS path: its directory part (up to the last "/" or backslash) names the
// directory searched, matched without regard to case; the current directory when there is none.
std::vector<FoundFile> FindLevelFiles(const std::string& patternPath);

// The directory part of a pattern path, with its trailing separator, or "" for none.
std::string DirectoryOf(const std::string& patternPath);

} // namespace quorvel::tamble
