// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The acceptance test for a WAV file that the user picks to replace a sound.

#include "formats/InputFault.h"

#include <cstdint>
#include <span>

namespace quorvel {

inline constexpr const char* NotPCMWaveText = "WAV files must be in standard PCM format.";

// The test on a whole file in memory. A file that starts with "RIFF", "WAVE" at 8 and "fmt " at
// 12 passes with the format tag 1 (PCM), or with another tag the audio library reads (float,
// extensible); else its fault is NotPCMWaveText. Any other file passes when the library reads it
// (a WAV with its format chunk further on, AIFF, FLAC, Ogg Vorbis), else it is refused with a
// silent fault, as is a file shorter than 44 bytes. A WAV or AIFF file whose chunks
// CheckSoundChunks refuses passes, so that the conversion refuses it with the reason.
Checked IsPCMWave(std::span<const std::uint8_t> file);

} // namespace quorvel
