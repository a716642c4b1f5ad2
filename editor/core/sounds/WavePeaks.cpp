// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/sounds/WavePeaks.h"

#include "common/TextRoutines.h"

#include <algorithm>
#include <cstdint>

namespace quorvel {

namespace {

// The first channel's sample of frame `frame` from -1 to 1: 8-bit samples are unsigned around
// 128, 16-bit ones signed little-endian.
float SampleAt(const PlayableWave& wave, std::size_t frame) {
    // With 16-bit stereo, frame 3 starts at byte 3 * 2 * 2 = 12, and bytes 12 and 13 are its first
    // channel.
    const std::size_t bytes = wave.bitsPerSample / 8;
    const std::size_t at = frame * bytes * wave.channels;
    if (bytes == 1) {
        return (static_cast<float>(wave.samples[at]) - 128.0f) / 128.0f;
    }
    // Narrowing to 16 bits before the signed cast restores the sign: bytes 0x00 0x80 give 0x8000,
    // which is -32768 and so -1.0.
    const auto value = static_cast<std::int16_t>(
        static_cast<std::uint16_t>(wave.samples[at] | (wave.samples[at + 1] << 8)));
    return static_cast<float>(value) / 32768.0f;
}

} // namespace

std::vector<WavePeak> WavePeaks(const PlayableWave& wave, std::size_t columns) {
    // Zero channels or fewer than 8 bits give a frame size of 0, which must not reach the
    // division. An incomplete frame at the end is dropped.
    const std::size_t frameBytes = std::size_t{wave.bitsPerSample} / 8 * wave.channels;
    const std::size_t frames = frameBytes == 0 ? 0 : wave.samples.size() / frameBytes;
    std::vector<WavePeak> peaks;
    if (frames == 0 || columns == 0) {
        return peaks;
    }
    peaks.reserve(columns);
    for (std::size_t column = 0; column < columns; ++column) {
        // Multiplying before dividing spreads the remainder: 10 frames over 4 columns start at 0,
        // 2, 5 and 7.
        const std::size_t first = column * frames / columns;
        // Takes at least one frame when columns outnumber frames: 2 frames over 5 columns are
        // drawn as 0, 0, 0, 1, 1.
        const std::size_t end = std::max(first + 1, (column + 1) * frames / columns);
        // Starts inside out, so the first sample sets both ends.
        WavePeak peak{1.0f, -1.0f};
        for (std::size_t frame = first; frame < end; ++frame) {
            const float sample = SampleAt(wave, frame);
            peak.low = std::min(peak.low, sample);
            peak.high = std::max(peak.high, sample);
        }
        peaks.push_back(peak);
    }
    return peaks;
}

std::string SoundDurationText(std::int64_t frames, std::uint32_t rate) {
    // Without a rate there is no duration to compute, and the text stays empty.
    if (rate == 0) {
        return "";
    }
    const double seconds = static_cast<double>(frames) / rate;
    return RealToText(seconds, 0, 2) + " s, " + IntToText(static_cast<std::int32_t>(rate)) + " Hz";
}

} // namespace quorvel
