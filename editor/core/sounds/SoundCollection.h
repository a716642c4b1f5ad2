// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The later game's sounds kept apart from its resource files, opened as a set of sounds alone
// that the Sound Manager and quorvel-cli list, export, replace and save as they do a resource
// file's sounds: a sound file ("DSND": .s11 at 11,025 samples per second, .s22 at 22,050) or the
// sound area of a version 2 data file ("HAM!", 11,025).
//
// The set's records point into the open file as a resource file's do: DataAreaStart is where the
// sound table's bodies begin. A save writes the sounds back to back behind their headers; a data
// file keeps every byte before its sound area, the offset at byte 8 among them, so that the sound
// area stays where it was.

#include "editor/core/ResourceSet.h"
#include "editor/core/SavePIG.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quorvel {

// The rate of a sound file by its name: 22,050 for a name ending in .s22 (any case), else 11,025.
std::int32_t SoundFileRate(const std::string& path);

// Whether a file that begins with `leading` holds sounds alone: "DSND" or "HAM!".
bool IsSoundCollection(std::span<const std::uint8_t> leading);

// The sounds of `file` (opened from `path`, which IsSoundCollection took) as a set holding the
// file open. Throws DataError with the path and the format's reason for a file whose sounds do
// not hold together (a version 3 data file among them: it keeps none); IoError for a read.
ResourceSet ReadSoundCollection(BinaryFile file, const std::string& path);

// Whether a file opened to be loaded, and refused as a resource file, holds sounds alone; false
// when it cannot be read.
bool HoldsSoundsAlone(const PigCandidate& candidate);

// The set of the file at `path` when it holds sounds alone; nothing when it does not begin as
// one (a resource file, say). Errors as ReadSoundCollection's, and IoError for the open.
std::optional<ResourceSet> OpenSoundCollection(const std::string& path);

// Writes the set, a sound collection, to `path` as SavePIG writes a resource file (SavePIG.h: a
// complete new file in one step, nothing changed on an exception, the records pointing into the
// new file after it), reporting 0, 10, 20, ... as the sounds are gathered.
void SaveSoundCollection(ResourceSet& set, const std::string& path, const SaveProgress& progress);

// What the status line says of the file: "Descent 2 sound file, 22,050 Hz", "Descent 2 data file,
// its sounds".
std::string SoundHolderText(const ResourceSet& set);

} // namespace quorvel
