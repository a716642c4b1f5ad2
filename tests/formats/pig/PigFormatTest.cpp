// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/pig/PigFormat.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Above 255, the width is accepted here only at 320, and only while the frame byte does not mark
// an animation: 319 and 640 are refused, 320 passes with 0, FrameWide or 0xC7.
TEST(FitOfWidth, TheWidthByteAndTheFrameByteDecide) {
    struct Case {
        std::int32_t width;
        std::uint8_t frame;
        WidthFit fit;
    };
    const Case cases[] = {
        {255, 0, WidthFit::Fits},
        {256, 0, WidthFit::TooWideForTheWidthByte},
        {319, 64, WidthFit::TooWideForTheWidthByte},
        {320, 0, WidthFit::Fits},
        {320, FrameWide, WidthFit::Fits},
        {320, 0xC7, WidthFit::Fits},
        {320, FrameFirst, WidthFit::WideFrameOfAnAnimation},
        {320, FrameLast, WidthFit::WideFrameOfAnAnimation},
        {640, FrameWide, WidthFit::TooWideForTheWidthByte},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitOfWidth(c.width, c.frame), c.fit) << c.width << " " << int(c.frame);
    }
}

TEST(WithPictureSize, ThreeHundredTwentyIsTheWideFrameByte) {
    BitmapHeader header;
    header.Frame = 0xC7;
    header.Flags = 0xF4;
    // The old frame byte 0xC7 must be replaced by exactly FrameWide, not merged with it, while the
    // flags stay 0xF4.
    const BitmapHeader wide = header.WithPictureSize(320, 200);
    EXPECT_EQ(wide.Frame, FrameWide);
    EXPECT_EQ(wide.WidthByte, WideWidthByte);
    EXPECT_EQ(wide.HeightByte, 200);
    EXPECT_EQ(wide.Flags, 0xF4);
    // Going back to 64 must reset Frame as well as the width byte; a frame byte of 65, below, is
    // kept.
    const BitmapHeader narrow = wide.WithPictureSize(64, 2);
    EXPECT_EQ(narrow.Frame, 0);
    EXPECT_EQ(narrow.WidthByte, 64);
    EXPECT_EQ(narrow.Width(), 64);
    const BitmapHeader frame = BitmapHeader{.Frame = 65}.WithPictureSize(16, 16);
    EXPECT_EQ(frame.Frame, 65);
}

} // namespace
} // namespace quorvel
