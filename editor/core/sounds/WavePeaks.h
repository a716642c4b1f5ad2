// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing of a sound's wave: for each column of the drawing, the lowest and highest sample of
// the samples that fall into it, on the first channel, as fractions of full scale from -1 to 1.

#include "formats/wav/PlayableWave.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

struct WavePeak {
    float low = 0;
    float high = 0;

    friend bool operator==(const WavePeak&, const WavePeak&) = default;
};

// `columns` peaks for the wave's frames spread evenly over them (a column of no frame repeats the
// one before); none for a wave without frames or no columns.
std::vector<WavePeak> WavePeaks(const PlayableWave& wave, std::size_t columns);

// "0.52 s, 11025 Hz" for a sound of `frames` samples at `rate` samples per second.
std::string SoundDurationText(std::int64_t frames, std::uint32_t rate);

} // namespace quorvel
