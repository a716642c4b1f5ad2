// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/PastEdge.h"

#include <algorithm>

namespace quorvel {

std::vector<PixelRect> PastEdgeRects(std::int32_t pictureWidth, std::int32_t pictureHeight,
                                     const FitChoice& choice) {
    const FitChoice clamped = ClampFitChoice(choice);
    if (clamped.Stretched) {
        return {};
    }
    // How much of the cut-out, from its top left corner, the picture still covers.
    const std::int32_t insideWidth =
        std::clamp(pictureWidth - clamped.XOffset, std::int32_t{0}, clamped.Width);
    // An offset past the picture's edge makes the difference negative; the clamp turns it into 0,
    // nothing covered.
    const std::int32_t insideHeight =
        std::clamp(pictureHeight - clamped.YOffset, std::int32_t{0}, clamped.Height);
    std::vector<PixelRect> rects;
    // A picture 100 wide with a clamped offset of 60 and width of 64 covers 40 columns, so this
    // strip runs from 40 to 64.
    if (insideWidth < clamped.Width) {
        rects.push_back({insideWidth, 0, clamped.Width, clamped.Height});
    }
    // Stops at insideWidth because the strip above already holds the corner; at insideWidth 0 that
    // strip is the whole cut-out.
    if (insideHeight < clamped.Height && insideWidth > 0) {
        rects.push_back({0, insideHeight, insideWidth, clamped.Height});
    }
    return rects;
}

bool CheckerLight(std::int32_t x, std::int32_t y) {
    // At (5, 2) the square is (1, 0), whose odd sum makes it dark.
    return (x / CheckerSquare + y / CheckerSquare) % 2 == 0;
}

} // namespace quorvel
