// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/pig/AverageColor.h"

#include "formats/pig/TextureBody.h"

#include <array>
#include <limits>

namespace quorvel {

// Reduces a bitmap to one colour table index in two passes over the table. The first turns a count
// of pixels per index into a mean colour, and the second looks for the entry nearest to that mean.
// Both stop at the same index, so an entry left out of the mean can never be the answer.
std::uint8_t AverageColorOf(const Dib& dib) {
    // Pixels counted by index first: the colour sums then take 256 steps, not one a pixel.
    std::array<std::uint64_t, 256> counts{};
    for (std::int32_t y = 0; y < dib.Header.Height; ++y) {
        for (std::int32_t x = 0; x < dib.Header.Width; ++x) {
            ++counts[dib.PixelAt(x, y)];
        }
    }
    std::uint64_t pixels = 0;
    std::array<std::uint64_t, 3> sums{};
    // The loop above counted indices 254 and 255 too; ending here keeps them out of the sums and
    // of the divisor alike.
    for (std::size_t index = 0; index < SeeThroughIndex; ++index) {
        const RgbQuad& colour = dib.Colors[index];
        pixels += counts[index];
        sums[0] += counts[index] * colour.red;
        sums[1] += counts[index] * colour.green;
        sums[2] += counts[index] * colour.blue;
    }
    // Without this the division below would be by zero.
    if (pixels == 0) {
        return 0;
    }
    // The mean keeps its fraction: one pixel of red 10 and one of red 11 give 10.5.
    std::array<long double, 3> mean{};
    for (std::size_t c = 0; c < 3; ++c) {
        mean[c] = static_cast<long double>(sums[c]) / static_cast<long double>(pixels);
    }
    std::uint8_t best = 0;
    long double bestDistance = std::numeric_limits<long double>::max();
    for (std::size_t index = 0; index < SeeThroughIndex; ++index) {
        const RgbQuad& colour = dib.Colors[index];
        const std::array<long double, 3> channel{static_cast<long double>(colour.red),
                                                 static_cast<long double>(colour.green),
                                                 static_cast<long double>(colour.blue)};
        long double distance = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const long double difference = channel[c] - mean[c];
            distance += difference * difference;
        }
        // Strictly less, so the first of equals stays: for a mean of 10.5, entries of 10 and 11
        // tie and the lower index wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<std::uint8_t>(index);
        }
    }
    return best;
}

} // namespace quorvel
