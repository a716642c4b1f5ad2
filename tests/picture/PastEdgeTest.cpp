// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/PastEdge.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Checks which parts of a cut-out the picture leaves bare, all cases against one 100 x 90 picture,
// and separately the checkerboard's light and dark squares. CutOut builds the unstretched choices.
FitChoice CutOut(std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y) {
    return {width, height, false, x, y};
}

} // namespace

TEST(PastEdge, TheStripsOfTheCutOutThatThePictureDoesNotCover) {
    const struct {
        const char* what;
        FitChoice choice;
        // In the new bitmap's pixels, right and bottom exclusive. Order counts: the right strip at
        // full height, then the bottom strip stopping where that one starts, so they never
        // overlap. From (50, 40) the picture covers 50 x 50, leaving {50, 0, 64, 64} and {0, 50,
        // 50, 64}.
        std::vector<PixelRect> rects;
    } cases[] = {
        {"stretched never", {200, 100, true, 300, 200}, {}},
        {"inside", CutOut(10, 10, 5, 5), {}},
        {"touching both edges", CutOut(64, 64, 36, 26), {}},
        {"past the right edge", CutOut(64, 64, 40, 0), {{60, 0, 64, 64}}},
        {"past the bottom edge", CutOut(64, 64, 0, 30), {{0, 60, 64, 64}}},
        {"past both", CutOut(64, 64, 50, 40), {{50, 0, 64, 64}, {0, 50, 50, 64}}},
        {"beyond the right edge", CutOut(10, 10, 120, 0), {{0, 0, 10, 10}}},
        {"beyond both", CutOut(10, 10, 120, 100), {{0, 0, 10, 10}}},
        {"beyond the bottom edge", CutOut(10, 10, 0, 100), {{0, 0, 10, 10}}},
        // The size is clamped to the largest a resource file holds: 5000 wide is 4095.
        {"clamped", CutOut(5000, 5, 0, 0), {{100, 0, 4095, 5}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PastEdgeRects(100, 90, c.choice), c.rects) << c.what;
    }
}

TEST(PastEdge, TheCheckerboardAlternatesInSquares) {
    EXPECT_TRUE(CheckerLight(0, 0));
    EXPECT_TRUE(CheckerLight(CheckerSquare - 1, CheckerSquare - 1));
    EXPECT_FALSE(CheckerLight(CheckerSquare, 0));
    EXPECT_FALSE(CheckerLight(0, CheckerSquare));
    // A step of one square along both axes flips the shade twice, back to light.
    EXPECT_TRUE(CheckerLight(CheckerSquare, CheckerSquare));
    EXPECT_TRUE(CheckerLight(2 * CheckerSquare + 1, 0));
}
