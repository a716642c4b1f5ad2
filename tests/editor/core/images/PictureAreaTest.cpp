// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/PictureArea.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(ShownPictureSize, FittingPicturesKeepTheirSizeLargerOnesScaleDownKeepingTheirShape) {
    const struct {
        std::int32_t width, height;
        ShownSize shown;
    } cases[] = {
        {64, 64, {64, 64, false}},
        {320, 200, {320, 200, false}},
        {0, 0, {0, 0, false}},
        // The 640-wide pictures of version 1.4 files: plain 640 x 112 and 640 x 480.
        {640, 112, {320, 56, true}},
        {640, 480, {267, 200, true}},
        // One side over the area is enough; the other side follows, never below one pixel.
        {321, 10, {320, 10, true}},
        {100, 201, {100, 200, true}},
        {640, 1, {320, 1, true}},
        {1, 5000, {1, 200, true}},
        // The area's own shape fills it; a square takes its height.
        {640, 400, {320, 200, true}},
        {65535, 65535, {200, 200, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownPictureSize(c.width, c.height), c.shown) << c.width << " x " << c.height;
    }
}

TEST(FitPictureSize, AnyAreaTakesPicturesAsTheyFitNeverScalingUp) {
    const struct {
        std::int32_t width, height, areaWidth, areaHeight;
        ShownSize shown;
    } cases[] = {
        {64, 64, 128, 128, {64, 64, false}},   {128, 128, 128, 128, {128, 128, false}},
        {320, 200, 128, 128, {128, 80, true}}, {200, 320, 128, 128, {80, 128, true}},
        {640, 480, 96, 96, {96, 72, true}},    {1, 255, 64, 64, {1, 64, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitPictureSize(c.width, c.height, c.areaWidth, c.areaHeight), c.shown)
            << c.width << " x " << c.height << " in " << c.areaWidth << " x " << c.areaHeight;
    }
}
