// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/PictureZoom.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(PictureZoom, ZoomMultipliesEveryPictureAndOnly1xScalesTheLargeOnesDown) {
    const struct {
        std::int32_t width, height, zoom;
        ShownSize shown;
    } cases[] = {
        {64, 64, 1, {64, 64, false}},
        {64, 64, 2, {128, 128, false}},
        {64, 64, 4, {256, 256, false}},
        {320, 200, 3, {960, 600, false}},
        // A 640-wide picture fits at 1x as before; zoomed it is pixel-exact at its full size.
        {640, 112, 1, {320, 56, true}},
        {640, 112, 2, {1280, 224, false}},
        {640, 480, 4, {2560, 1920, false}},
        // A zoom the settings file cannot mean is 1x.
        {64, 64, 0, {64, 64, false}},
        {64, 64, 5, {64, 64, false}},
        {640, 112, -3, {320, 56, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZoomedPictureSize(c.width, c.height, c.zoom), c.shown)
            << c.width << " x " << c.height << " at " << c.zoom;
    }
    EXPECT_EQ(ValidZoom(3), 3);
    EXPECT_EQ(ValidZoom(1), 1);
    EXPECT_EQ(ValidZoom(0), 1);
    EXPECT_EQ(ValidZoom(99), 1);
}

TEST(PictureZoom, ASmallPictureStandsInTheMiddleALargerOneAtTheAreasCorner) {
    // 4 x 3 in 320 x 200: the odd pixel of the difference goes right and down.
    EXPECT_EQ(LayOutPicture(4, 3, 1, 320, 200), (PictureLayout{158, 98, {4, 3, false}}));
    EXPECT_EQ(LayOutPicture(4, 3, 3, 320, 200), (PictureLayout{154, 95, {12, 9, false}}));
    // Wider than the area but not as high: scrolls across, centred down.
    EXPECT_EQ(LayOutPicture(100, 50, 4, 320, 200), (PictureLayout{0, 0, {400, 200, false}}));
    EXPECT_EQ(LayOutPicture(100, 40, 4, 320, 200), (PictureLayout{0, 20, {400, 160, false}}));
    EXPECT_EQ(LayOutPicture(640, 112, 1, 320, 200), (PictureLayout{0, 72, {320, 56, true}}));
}

// Fitted to its panel a picture grows or shrinks until one side meets the area, its aspect kept.
TEST(PictureZoom, FittedToTheAreaAPictureFillsOneSide) {
    const struct {
        std::int32_t width, height, areaWidth, areaHeight;
        ShownSize shown;
    } cases[] = {
        {64, 64, 800, 600, {600, 600, false}},
        {320, 200, 1000, 1000, {1000, 625, false}},
        {640, 480, 320, 200, {267, 200, true}},
        {3, 1, 10, 10, {10, 3, false}},
        {1, 1000, 50, 50, {1, 50, true}}, // never a side of 0
        {0, 10, 50, 50, {}},
        {10, 10, 0, 50, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FittedToArea(c.width, c.height, c.areaWidth, c.areaHeight), c.shown)
            << c.width << " x " << c.height << " in " << c.areaWidth << " x " << c.areaHeight;
    }
    EXPECT_EQ(CentredPicture({600, 600, false}, 800, 600), (PictureLayout{100, 0, {600, 600}}));
}

TEST(PictureZoom, TheMouseFindsThePixelDrawnUnderIt) {
    const struct {
        std::int32_t width, height, zoom, x, y;
        std::optional<PicturePixel> pixel;
    } cases[] = {
        // 1x, centred at 158, 98: its corners, and one pixel outside each side.
        {4, 3, 1, 158, 98, PicturePixel{0, 0}},
        {4, 3, 1, 161, 100, PicturePixel{3, 2}},
        {4, 3, 1, 157, 99, std::nullopt},
        {4, 3, 1, 162, 99, std::nullopt},
        {4, 3, 1, 159, 97, std::nullopt},
        {4, 3, 1, 159, 101, std::nullopt},
        // 3x at 154, 95: each pixel is three screen pixels, the last of them still the same one.
        {4, 3, 3, 154, 95, PicturePixel{0, 0}},
        {4, 3, 3, 156, 97, PicturePixel{0, 0}},
        {4, 3, 3, 157, 98, PicturePixel{1, 1}},
        {4, 3, 3, 165, 103, PicturePixel{3, 2}},
        {4, 3, 3, 166, 103, std::nullopt},
        // 640 x 112 scaled to 320 x 56 at 0, 72: a screen pixel stands for two picture pixels.
        {640, 112, 1, 0, 72, PicturePixel{1, 1}},
        {640, 112, 1, 319, 127, PicturePixel{639, 111}},
        {640, 112, 1, 100, 71, std::nullopt},
        {640, 112, 1, 100, 128, std::nullopt},
        // 640 x 480 scaled to 267 x 200 at 26, 0: its first and last screen pixels.
        {640, 480, 1, 26, 0, PicturePixel{1, 1}},
        {640, 480, 1, 25, 0, std::nullopt},
        {640, 480, 1, 26 + 266, 199, PicturePixel{638, 478}},
        // 640 x 112 at 4x scrolls: the area is the zoomed picture itself.
        {640, 112, 4, 2559, 447, PicturePixel{639, 111}},
        {640, 112, 4, 1000, 4, PicturePixel{250, 1}},
    };
    for (const auto& c : cases) {
        const PictureLayout layout = LayOutPicture(c.width, c.height, c.zoom, 320, 200);
        EXPECT_EQ(PixelUnder(layout, c.width, c.height, c.x, c.y), c.pixel)
            << c.width << " x " << c.height << " at " << c.zoom << ", point " << c.x << ", " << c.y;
    }
}

TEST(PictureZoom, TheReadOutNamesThePixelItsIndexAndColour) {
    const RgbQuad colour{12, 0, 252, 0}; // blue, green, red
    EXPECT_EQ(PixelReadoutText({12, 40}, 193, colour),
              "x 12, y 40\nindex 193\nred 252\ngreen 0\nblue 12");
    EXPECT_EQ(PixelReadoutText({0, 0}, 255, colour),
              "x 0, y 0\nindex 255\nred 252\ngreen 0\nblue 12\ntransparent");
    EXPECT_EQ(PixelReadoutText({3, 1}, 254, colour),
              "x 3, y 1\nindex 254\nred 252\ngreen 0\nblue 12\nsee-through");
}
