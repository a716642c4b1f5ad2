// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parts of a WAV image that a sound output needs: the PCM format and where the samples are.

#include "formats/InputFault.h"

#include <cstdint>
#include <span>

namespace quorvel {

struct PlayableWave {
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0; // 8 (unsigned) or 16 (signed)
    std::span<const std::uint8_t> samples;

    // Microseconds of sound the samples hold.
    std::int64_t DurationMicroseconds() const;
};

inline constexpr const char* NotRiffWaveImageText = "The sound is not a RIFF WAVE image";
inline constexpr const char* UnplayableFormatText =
    "The sound's format is not PCM of 1 to 8 channels, 8 or 16 bits, at 1 to 192,000 samples per "
    "second";
inline constexpr const char* NoSoundDataText = "The sound has no data chunk behind its format";

// The sound of an image that is "RIFF" ... "WAVE" with a "fmt " chunk of PCM format (1 to 8
// channels, 8 or 16 bits, a rate of 1 to 192,000) before a "data" chunk; else the fault of the
// first of these that fails. Chunks are walked by their sizes (odd sizes padded to even); a data
// chunk that claims more than the image holds is cut to what is there, and to whole frames.
Parsed<PlayableWave> ParsePlayableWave(std::span<const std::uint8_t> image);

} // namespace quorvel
