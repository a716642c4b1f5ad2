// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/wav/PlayableWave.h"

#include "common/ByteReader.h"

#include <algorithm>
#include <optional>

namespace quorvel {

namespace {

// Tells a chunk by its identifier at `at`, which the caller has checked to lie inside the image.
bool TagAt(std::span<const std::uint8_t> bytes, std::size_t at, const char (&tag)[5]) {
    ByteReader in(bytes);
    in.Seek(at);
    return in.Tag(tag);
}

constexpr std::size_t ChunkHeaderSize = 8;
constexpr std::size_t PcmFormatSize = 16;
constexpr std::uint32_t MaxSampleRate = 192000;
constexpr std::uint16_t MaxChannels = 8;

} // namespace

std::int64_t PlayableWave::DurationMicroseconds() const {
    // Zero for a default-constructed wave, which has no format yet; the test below then avoids
    // dividing by zero.
    const std::size_t frameBytes = std::size_t{channels} * (bitsPerSample / 8);
    if (frameBytes == 0 || sampleRate == 0) {
        return 0;
    }
    // 176,400 bytes of 16-bit stereo are 44,100 frames, at 44,100 per second 1,000,000
    // microseconds. Multiplying first keeps the fraction of a second.
    const auto frames = static_cast<std::int64_t>(samples.size() / frameBytes);
    return frames * 1'000'000 / sampleRate;
}

Parsed<PlayableWave> ParsePlayableWave(std::span<const std::uint8_t> image) {
    if (image.size() < 12 || !TagAt(image, 0, "RIFF") || !TagAt(image, 8, "WAVE")) {
        return InputFault{NotRiffWaveImageText};
    }
    std::optional<PlayableWave> wave;
    std::size_t at = 12;
    // `at` never passes the image's end here, so the unsigned subtraction cannot wrap.
    while (image.size() - at >= ChunkHeaderSize) {
        ByteReader in(image);
        in.Seek(at + 4);
        const std::size_t size = in.U32();
        const std::size_t body = at + ChunkHeaderSize;
        const std::size_t available = image.size() - body;
        if (TagAt(image, at, "fmt ")) {
            // The format code is read last, once its bytes are known to exist; the reads below
            // continue right behind it.
            if (size < PcmFormatSize || available < PcmFormatSize || in.U16() != 1) {
                return InputFault{UnplayableFormatText};
            }
            PlayableWave format;
            format.channels = in.U16();
            format.sampleRate = in.U32();
            in.Skip(6); // bytes per second, block alignment
            format.bitsPerSample = in.U16();
            if (format.channels < 1 || format.channels > MaxChannels || format.sampleRate < 1 ||
                format.sampleRate > MaxSampleRate ||
                (format.bitsPerSample != 8 && format.bitsPerSample != 16)) {
                return InputFault{UnplayableFormatText};
            }
            // A later format chunk replaces an earlier one until the data chunk is met.
            wave = format;
        } else if (TagAt(image, at, "data")) {
            if (!wave) {
                return InputFault{NoSoundDataText};
            }
            const std::size_t frameBytes = std::size_t{wave->channels} * (wave->bitsPerSample / 8);
            // With 4-byte frames and 10 bytes available, 8 are kept. The accepted formats make
            // frameBytes at least 1.
            std::size_t length = std::min(size, available);
            length -= length % frameBytes;
            // A view into the image, which must outlive the returned wave.
            wave->samples = image.subspan(body, length);
            return *wave;
        }
        // Tested only after the data branch, so that a data chunk cut short is still played.
        if (size > available) {
            break;
        }
        // A size of 5 advances by 6; that padding byte may lie past the image's end, hence the
        // next test.
        at = body + size + (size % 2);
        if (at > image.size()) {
            break;
        }
    }
    return InputFault{NoSoundDataText};
}

} // namespace quorvel
