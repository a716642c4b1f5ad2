// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The load-time check of a resource file's bodies: one pass over the directory that reads each
// compressed bitmap's size word, keeps every bitmap body's size in its record (TTexture::DataSize)
// and marks the records whose bodies cannot be read from the file (their Damage), so that a
// damaged file is said once when it is loaded, its rows carry a mark, and the preview of such a
// row says why it shows nothing instead of a message box per row.
//
// The check works on the record fields alone (Offset, Flags, the picture's size, the sound's
// stored size) through BodyAccess, whatever layout the directory had.

#include "editor/core/ResourceSet.h"

#include <cstddef>
#include <optional>
#include <string>

namespace quorvel {

// Sets DataSize of every bitmap (0 for one whose body cannot be read) and Damage of every bitmap
// and sound: PastEnd for a body that starts or ends outside the file, BadSize for a compressed
// body whose size word no picture of its size can have, or a sound whose stored size is negative.
// Records holding a replacement are taken as they are. A failing read of the file is an IoError.
void CheckBodies(ResourceSet& set);

// The mark a damaged entry's row shows in its last column.
inline constexpr const char* DamagedMark = "damaged";

// The record's own body cannot be read and no replacement stands in for it.
bool ShowsDamaged(const TTexture& texture);
bool ShowsDamaged(const TSound& sound);

// The most entries the load's notice names one by one.
inline constexpr std::size_t DamagedNamesShown = 20;

// The notice of a file with damaged entries, shown once when it is loaded: the file, that it is
// damaged, the entries that cannot be read (EntryTitle; after DamagedNamesShown names "... and N
// more"), and what that means for a save. Nothing when every body can be read.
std::optional<std::string> DamagedFileNotice(const ResourceSet& set);

// What the preview shows for a damaged entry: "Bitmap door01 cannot be read: its body runs past
// the end of PATH" (or "... its stored size is invalid").
std::string UnreadableEntryText(const ResourceSet& set, const TTexture& texture);
std::string UnreadableEntryText(const ResourceSet& set, const TSound& sound);

} // namespace quorvel
