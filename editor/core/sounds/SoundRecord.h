// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The WAV codec applied to the sound records of the resource set: a sound's WAV image for playing
// and exporting, and a converted WAV file attached to a record as its replacement.

#include "common/BinaryFile.h"
#include "editor/core/ResourceSet.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

// The image of a sound: all Header.Length bytes of it, from its ReplacementData when it has one,
// else read from `resFile` at dataAreaStart + Offset. Read errors throw IoError. A packed sound
// has no image: callers refuse it first with PackedSoundText.
std::vector<std::uint8_t> BuildSoundWAV(const BinaryFile& resFile, std::int64_t dataAreaStart,
                                        const TSound& sound);

// Writes the sound's WAV file to `path` (replacing the file only once it is complete), its body
// taken in pieces (SoundWAVStream). Errors as BuildSoundWAV's; a failing read of `resFile` once
// the new file is made is marked InSourceFile.
void SaveSoundWAV(const std::string& path, const BinaryFile& resFile, std::int64_t dataAreaStart,
                  const TSound& sound);

// Makes `samples` the sound's replacement: Length and DataLength its size, Offset 0. The caller
// marks the set changed.
void ReplaceSound(TSound& sound, std::vector<std::uint8_t> samples);

} // namespace quorvel
