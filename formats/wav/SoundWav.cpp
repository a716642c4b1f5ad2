#include "formats/wav/SoundWav.h"

#include "common/LittleEndian.h"

namespace quorvel {

std::vector<std::uint8_t> BuildSoundWAV(std::span<const std::uint8_t> samples) {
    const auto length = static_cast<std::uint32_t>(samples.size());
    const std::uint32_t pad = length % 2;
    std::vector<std::uint8_t> image;
    image.reserve(SoundWAVHeaderSize + length + pad);
    AppendTag(image, "RIFF");
    AppendU32(image, length + pad + 36);
    AppendTag(image, "WAVE");
    AppendTag(image, "fmt ");
    AppendU32(image, 16);
    AppendU16(image, 1); // PCM
    AppendU16(image, 1); // mono
    AppendU32(image, GameSampleRate);
    AppendU32(image, GameSampleRate); // bytes per second
    AppendU16(image, 1);              // block alignment
    AppendU16(image, 8);              // bits per sample
    AppendTag(image, "data");
    AppendU32(image, length);
    image.insert(image.end(), samples.begin(), samples.end());
    image.resize(image.size() + pad, 0);
    return image;
}

} // namespace quorvel
