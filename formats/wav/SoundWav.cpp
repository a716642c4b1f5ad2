// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/wav/SoundWav.h"

#include "common/ByteWriter.h"

#include <algorithm>

namespace quorvel {

// Builds WAV images of 8-bit mono samples in memory: the header is made first, from the sample
// count and rate alone, then the samples and any pad byte are appended to it.
std::vector<std::uint8_t> BuildSoundWAV(std::span<const std::uint8_t> samples) {
    return BuildEightBitMonoWAV(samples, GameSampleRate);
}

std::array<std::uint8_t, SoundWAVHeaderSize> EightBitMonoWAVHeader(std::uint32_t length,
                                                                   std::int32_t rate) {
    const std::uint32_t pad = length % 2;
    ByteWriter image(SoundWAVHeaderSize);
    image.Tag("RIFF");
    // Counts all that follows this field, the pad byte included: 5 samples give 5 + 1 + 36 = 42 in
    // an image of 50 bytes.
    image.U32(length + pad + 36);
    image.Tag("WAVE");
    image.Tag("fmt ");
    image.U32(16);
    image.U16(1); // PCM
    image.U16(1); // mono
    image.I32(rate);
    image.I32(rate); // bytes per second
    image.U16(1);    // block alignment
    image.U16(8);    // bits per sample
    image.Tag("data");
    image.U32(length);
    std::array<std::uint8_t, SoundWAVHeaderSize> header{};
    // The fields above add up to exactly 44 bytes; one more would be copied past the end of the
    // array.
    std::copy(image.Bytes().begin(), image.Bytes().end(), header.begin());
    return header;
}

std::vector<std::uint8_t> BuildEightBitMonoWAV(std::span<const std::uint8_t> samples,
                                               std::int32_t rate) {
    const auto length = static_cast<std::uint32_t>(samples.size());
    ByteWriter image(static_cast<std::size_t>(SoundWAVSize(length)));
    image.Put(EightBitMonoWAVHeader(length, rate));
    image.Put(samples);
    image.Zeros(length % 2);
    return image.Release();
}

} // namespace quorvel
