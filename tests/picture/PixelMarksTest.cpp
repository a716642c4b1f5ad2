// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/PixelMarks.h"

#include "formats/pig/TextureBody.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace quorvel {
namespace {

TEST(PixelMarks, OnlyTheTwoSpecialIndicesAreMarked) {
    EXPECT_EQ(MarkOfIndex(TransparentIndex), PixelMark::Transparent);
    EXPECT_EQ(MarkOfIndex(SeeThroughIndex), PixelMark::SeeThrough);
    for (int index : {0, 1, 215, 253}) {
        EXPECT_EQ(MarkOfIndex(static_cast<std::uint8_t>(index)), PixelMark::None) << index;
    }
    EXPECT_THROW(MarkColour(PixelMark::None, 0, 0), std::invalid_argument);
}

// The two patterns never share a colour, so a see-through pixel is never taken for a transparent
// one; the hatching's stripes run diagonally, 2 pixels wide.
TEST(PixelMarks, TheHatchingIsDiagonalAndUnlikeTheCheckerboard) {
    for (std::int32_t y = 1; y < 16; ++y) {
        for (std::int32_t x = 0; x < 16; ++x) {
            const RgbQuad hatch = MarkColour(PixelMark::SeeThrough, x, y);
            const RgbQuad checker = MarkColour(PixelMark::Transparent, x, y);
            ASSERT_TRUE(hatch == HatchStripeColor || hatch == HatchGapColor);
            ASSERT_TRUE(checker == CheckerLightColor || checker == CheckerDarkColor);
            ASSERT_EQ(hatch, MarkColour(PixelMark::SeeThrough, x + 1, y - 1)) << x << "," << y;
        }
    }
    EXPECT_TRUE(HatchStripeAt(0, 0));
    EXPECT_TRUE(HatchStripeAt(1, 0));
    EXPECT_FALSE(HatchStripeAt(2, 0));
    EXPECT_FALSE(HatchStripeAt(0, 3));
    EXPECT_TRUE(HatchStripeAt(2, 2));
}

} // namespace
} // namespace quorvel
