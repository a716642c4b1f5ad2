#pragma once
// The WAV file image of a sound: a 44-byte RIFF header for 8-bit unsigned mono PCM at 11,025
// samples per second, the samples, and a zero pad byte when their number is odd.

#include "editor/resfile/ResourceSet.h"
#include "editor/shell/BinaryFile.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

inline constexpr std::size_t SoundWAVHeaderSize = 44;
inline constexpr std::int32_t GameSampleRate = 11025;

// RIFF size L + P + 36, data size L (P the pad byte), all L samples.
std::vector<std::uint8_t> BuildSoundWAV(std::span<const std::uint8_t> samples);

// The image of a sound: all Header.Length bytes of it, from its ReplacementData when it has one,
// else read from `resFile` at dataAreaStart + Offset. Read errors throw IoError. A packed sound
// has no image: callers refuse it first with PackedSoundText.
std::vector<std::uint8_t> BuildSoundWAV(BinaryFile& resFile, std::int64_t dataAreaStart,
                                        const TSound& sound);

// Writes an image to `path` (replacing the file only once it is complete).
void SaveSoundWAV(const std::string& path, std::span<const std::uint8_t> image);

} // namespace quorvel
