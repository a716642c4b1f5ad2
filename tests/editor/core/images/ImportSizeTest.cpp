// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/ImportSize.h"

#include "testkit/ManagerFixtures.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::testing;

// A text must be a number as a whole, blanks around it aside, and is then clamped: "500" gives
// 320, and 99999999999, too large for 32 bits, still gives the maximum. "12x" gives the minimum,
// not 12.
TEST(ImportSize, FieldTextsAreClampedAndNonNumbersReadAsTheMinimum) {
    const struct {
        const char* text;
        std::int32_t min, max, value;
    } cases[] = {
        {"64", 1, 320, 64},   {"500", 1, 320, 320},
        {"0", 1, 320, 1},     {"0", 0, 320, 0},
        {"abc", 1, 200, 1},   {"", 0, 200, 0},
        {"-5", 1, 200, 1},    {"12x", 1, 200, 1},
        {" 77 ", 1, 200, 77}, {"99999999999", 1, 200, 200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpinValueFromText(c.text, c.min, c.max), c.value) << c.text;
    }
}

// An empty result means the width is accepted. Width 320 is a lone exception above 255, open to
// single pictures only, so 319 is refused although it is smaller.
TEST(ImportSize, WidthsTheHeaderCannotHoldAreRefused) {
    const TTexture single = Texture("pic");
    const TTexture frame = Texture("anim", FrameFirst + 3);
    EXPECT_FALSE(RefusedImportWidthText(255, single));
    EXPECT_FALSE(RefusedImportWidthText(320, single));
    EXPECT_FALSE(RefusedImportWidthText(255, frame));
    EXPECT_EQ(RefusedImportWidthText(256, single),
              "The resource file cannot hold a bitmap 256 pixels wide.\r"
              "Choose a width up to 255, or 320.");
    EXPECT_TRUE(RefusedImportWidthText(319, single));
    EXPECT_EQ(RefusedImportWidthText(320, frame),
              "A frame of an animation cannot be 320 pixels wide.\rChoose a width up to 255.");
}
