// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Image Manager's picture area: 320 x 200 pixels. A picture that fits is shown pixel for
// pixel; a larger one (the 640-wide pictures of version 1.4 files) is shown scaled down to fit,
// keeping its aspect ratio, while its export stays full size.

#include <cstdint>

namespace quorvel {

inline constexpr std::int32_t PictureAreaWidth = 320;
inline constexpr std::int32_t PictureAreaHeight = 200;

struct ShownSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool Scaled = false; // smaller than the picture

    friend bool operator==(const ShownSize&, const ShownSize&) = default;
};

// The size a width x height picture takes in an area of areaWidth x areaHeight: its own when it
// fits (never scaled up), else the largest of the same aspect ratio that fits, the scaled side
// rounded to the nearest pixel and at least 1.
ShownSize FitPictureSize(std::int32_t width, std::int32_t height, std::int32_t areaWidth,
                         std::int32_t areaHeight);

// FitPictureSize in the picture area.
ShownSize ShownPictureSize(std::int32_t width, std::int32_t height);

} // namespace quorvel
