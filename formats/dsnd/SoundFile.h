// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The later game's sound files (.s11 at 11,025 samples per second, .s22 at 22,050): the signature
// "DSND", int32 version 1, then a sound table (SoundTable.h). The rate is the file's, told by its
// name: nothing in the bytes says it.

#include "formats/dsnd/SoundTable.h"

#include <span>
#include <vector>

namespace quorvel {

inline constexpr std::int32_t SoundFileVersion = 1;

// The sounds of a sound file. Refused: another signature or version, and what ReadSoundTable
// refuses.
Parsed<std::vector<StoredSound>> ReadSoundFile(std::span<const std::uint8_t> bytes);

// The file's bytes: the signature, the version and EncodeSoundTable. A file whose bodies lay back
// to back in list order up to its end is written back as it was read.
std::vector<std::uint8_t> EncodeSoundFile(std::span<const StoredSound> sounds);

} // namespace quorvel
