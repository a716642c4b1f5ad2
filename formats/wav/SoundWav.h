// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The WAV file image of a sound: a 44-byte RIFF header for 8-bit unsigned mono PCM at 11,025
// samples per second, the samples, and a zero pad byte when their number is odd.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

inline constexpr std::size_t SoundWAVHeaderSize = 44;
inline constexpr std::int32_t GameSampleRate = 11025;

// The header of the image of `length` samples at `rate`; the samples and the pad byte follow it.
std::array<std::uint8_t, SoundWAVHeaderSize> EightBitMonoWAVHeader(std::uint32_t length,
                                                                   std::int32_t rate);

// The size of the whole image of `length` samples: the header, the samples and the pad byte.
constexpr std::int64_t SoundWAVSize(std::int64_t length) {
    return std::int64_t{SoundWAVHeaderSize} + length + length % 2;
}

// RIFF size L + P + 36, data size L (P the pad byte), all L samples.
std::vector<std::uint8_t> BuildSoundWAV(std::span<const std::uint8_t> samples);

// The same image at another sample rate.
std::vector<std::uint8_t> BuildEightBitMonoWAV(std::span<const std::uint8_t> samples,
                                               std::int32_t rate);

} // namespace quorvel
