// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of directories by their spelling without regard to case, for the DOS rule that a name
// matching an existing file in another case is that file. A listing is read once per directory and
// kept while the directory's modification time says it is current, so that splitting an archive
// of many members into one directory does not read the directory again for every member. The
// files this run creates are added to the listing as they are made.

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::doslayer {

struct NameLookup {
    bool listed = false;              // the directory could be read
    std::optional<std::string> match; // as MatchWithoutCase gives it
};

// As MatchWithoutCase, and whether the directory's names could be read at all: a listed
// directory without a match holds no entry of that name in any case, as far as its modification
// time tells.
NameLookup LookUpWithoutCase(int directory, std::string_view element);

// The entry of the open directory (AT_FDCWD: the current one; it may be open for path
// operations only) whose name matches the element without regard to case: of several, the first
// in byte order, so that the choice does not depend on the directory's order. Nothing when none
// matches or the directory cannot be read.
std::optional<std::string> MatchWithoutCase(int directory, std::string_view element);

// Records that this run created the entry in the open directory.
void NoteCreated(int directory, const std::string& name);

} // namespace quorvel::doslayer
