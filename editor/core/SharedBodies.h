// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Entries of a loaded resource file whose bodies share bytes. The games' own files give every
// entry a body of its own, but a directory written by another tool (or damaged) may point many
// entries at one body: the file then holds less than its entries add up to. A save keeps such a
// body once (SavePIG.h); the load names the entries, so that nobody is surprised by an export
// that writes the body once for each of them.

#include "editor/core/ResourceSet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// The titles (EntryTitle) of entries whose bodies in the file overlap one another, in directory
// order, bitmaps before sounds.
using SharedBodyGroup = std::vector<std::string>;

// Every group of two or more entries whose bodies in the file overlap; entries holding a
// replacement, empty bodies and bodies whose size cannot be read (their use reports that) take no
// part. Reads the size words of compressed bodies; a failing read throws IoError.
std::vector<SharedBodyGroup> SharedBodies(const ResourceSet& set);

// "Bitmap door01, Bitmap door02 and Sound beep share one body", naming at most `named` entries
// and then "and N more".
std::string SharedBodyText(const SharedBodyGroup& group, std::size_t named = SIZE_MAX);

// The editor's notice at load: the file's path, each group on a line of its own ("\r"), at most
// `groups` of them with six names each, and what a save does with them.
std::string SharedBodiesNotice(const std::string& path, const std::vector<SharedBodyGroup>& shared,
                               std::size_t groups = 5);

} // namespace quorvel
