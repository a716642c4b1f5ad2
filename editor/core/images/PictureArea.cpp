// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/PictureArea.h"

#include <algorithm>

namespace quorvel {

namespace {

// value x numerator / denominator to the nearest integer, at least 1; in 64 bits, since a
// header's sizes multiply past 32.
std::int32_t ScaledSide(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t scaled = (2 * value * numerator + denominator) / (2 * denominator);
    return static_cast<std::int32_t>(std::max<std::int64_t>(scaled, 1));
}

} // namespace

ShownSize FitPictureSize(std::int32_t width, std::int32_t height, std::int32_t areaWidth,
                         std::int32_t areaHeight) {
    if (width <= areaWidth && height <= areaHeight) {
        return {width, height, false};
    }
    // The side that overflows more sets the scale: compare width / areaWidth with
    // height / areaHeight.
    if (std::int64_t{width} * areaHeight >= std::int64_t{height} * areaWidth) {
        return {areaWidth, ScaledSide(height, areaWidth, width), true};
    }
    return {ScaledSide(width, areaHeight, height), areaHeight, true};
}

ShownSize ShownPictureSize(std::int32_t width, std::int32_t height) {
    return FitPictureSize(width, height, PictureAreaWidth, PictureAreaHeight);
}

} // namespace quorvel
