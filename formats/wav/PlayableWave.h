#pragma once
// The parts of a WAV image that a sound output needs: the PCM format and where the samples are.

#include <cstdint>
#include <optional>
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

// Nothing unless the image is "RIFF" ... "WAVE" with a "fmt " chunk of PCM format (1 to 8
// channels, 8 or 16 bits, a rate of 1 to 192,000) before a "data" chunk. Chunks are walked by
// their sizes (odd sizes padded to even); a data chunk that claims more than the image holds is
// cut to what is there, and to whole frames.
std::optional<PlayableWave> ParsePlayableWave(std::span<const std::uint8_t> image);

} // namespace quorvel
