#pragma once
// Converts a sound file that passed IsPCMWave into the samples of a game sound: 8-bit unsigned
// mono at 11,025 per second, at most 64,000 of them.
//
// An 8- or 16-bit PCM WAV whose data chunk lies where ConvertWave looks for it (right behind the
// format chunk, or behind one other chunk) goes through ConvertWave, byte for byte as before,
// with its faults. Every other file is decoded by the audio library (24/32-bit integer, float,
// extensible headers, chunks anywhere, AIFF, FLAC, Ogg Vorbis): its first channel, each sample's
// high byte with the sign bit inverted, then the same length and nearest-frame rule at its rate.

#include "formats/InputFault.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

// The refusal of a file the audio library cannot read, with the library's reason.
std::string UnreadableSoundText(const std::string& reason);

// The samples, or a fault: ConvertWave's, UnreadableSoundText's, or BadSampleRateText for a rate
// too high for the conversion.
Parsed<std::vector<std::uint8_t>> ConvertSoundFile(std::span<const std::uint8_t> file);

} // namespace quorvel
