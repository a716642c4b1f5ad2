// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/ImportPreview.h"

#include "picture/AlphaMapping.h"
#include "picture/ColorMatch.h"
#include "picture/PastEdge.h"
#include "picture/PixelMarks.h"
#include "testkit/ImageFixtures.h"

#include <functional>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::DistinctPalette;

// Pixel (x, y) of a picture whose colours are never the checkerboard's (blue is 1).
RgbQuad Colour(std::int32_t x, std::int32_t y) {
    return RgbQuad{1, static_cast<std::uint8_t>(y * 5), static_cast<std::uint8_t>(x * 3), 255};
}

RgbPicture Picture(std::int32_t width, std::int32_t height) {
    RgbPicture picture{width, height, {}};
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            picture.Pixels.push_back(Colour(x, y));
        }
    }
    return picture;
}

// Alpha 0, 77 (30 %), 127, 128 and 255 in turn across each row.
RgbPicture WithAlpha(RgbPicture picture) {
    constexpr std::uint8_t alphas[] = {0, 77, 127, 128, 255};
    picture.HasAlpha = true;
    for (std::size_t i = 0; i < picture.Pixels.size(); ++i) {
        picture.Pixels[i].reserved = alphas[i % std::size(alphas)];
    }
    return picture;
}

// A file in the game palette, as an exported PNG comes back: index 255 fully transparent, the
// others opaque; every seventh pixel is index 255, every eleventh of the others index 254.
RgbPicture InTheGamePalette(std::int32_t width, std::int32_t height, const ColorTable& palette) {
    RgbPicture picture{width, height, {}};
    picture.HasAlpha = true;
    for (const RgbQuad& entry : palette) {
        picture.Palette.push_back(entry);
    }
    picture.Palette[TransparentIndex].reserved = 0;
    for (std::int32_t i = 0; i < width * height; ++i) {
        const auto index = static_cast<std::uint8_t>(i % 7 == 0    ? TransparentIndex
                                                     : i % 11 == 0 ? SeeThroughIndex
                                                                   : i % 250);
        picture.Indices.push_back(index);
        RgbQuad colour = picture.Palette[index];
        colour.reserved = index == TransparentIndex ? 0 : 255;
        picture.Pixels.push_back(colour);
    }
    return picture;
}

// What the preview shows for each pixel of the new bitmap is what OK stores: the checkerboard
// exactly where the stored index is the transparent one, or where the cut-out lies past the
// picture's edge (which a palette whose nearest colour to white is 255 stores as transparent too),
// the hatching where it is the see-through one, and elsewhere the stored index's colour.
TEST(ImportPreview, ShowsEachPixelAsOkStoresIt) {
    const ColorTable palette = DistinctPalette();
    ASSERT_EQ(NearestPaletteIndex(255, 255, 255, palette), TransparentIndex);
    const RgbPicture gamePalette = InTheGamePalette(40, 30, palette);
    const struct {
        const char* what;
        RgbPicture picture;
        FitChoice choice;
        // Whether the source pixel (sx, sy) is stored transparent; one outside the picture always.
        std::function<bool(std::int32_t sx, std::int32_t sy)> transparent;
    } cases[] = {
        {"24 bits, cut out past both edges",
         Picture(40, 30),
         {32, 32, false, 20, 10},
         [](auto, auto) { return false; }},
        {"alpha, cut out inside",
         WithAlpha(Picture(40, 30)),
         {32, 16, false, 3, 4},
         [](std::int32_t sx, std::int32_t sy) { return (sy * 40 + sx) % 5 < 3; }},
        {"game palette, cut out past the right edge",
         gamePalette,
         {32, 20, false, 20, 2},
         [](std::int32_t sx, std::int32_t sy) { return (sy * 40 + sx) % 7 == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FittedImport fitted = FitImportedPicture(c.picture, c.choice, palette);
        const RgbPicture preview = ImportPreview(fitted);
        ASSERT_EQ(preview.Width, 320);
        ASSERT_EQ(preview.Height, 200);
        const PixelRect place = PreviewRect(c.choice);
        int transparent = 0;
        int seeThrough = 0;
        for (std::int32_t y = 0; y < c.choice.Height; ++y) {
            for (std::int32_t x = 0; x < c.choice.Width; ++x) {
                const std::int32_t sx = c.choice.XOffset + x;
                const std::int32_t sy = c.choice.YOffset + y;
                const bool outside = sx >= c.picture.Width || sy >= c.picture.Height;
                const bool expected = outside || c.transparent(sx, sy);
                const std::int32_t px = place.Left + x;
                const std::int32_t py = place.Top + y;
                const RgbQuad shown = preview.At(px, py);
                const RgbQuad checker = CheckerLight(px, py) ? CheckerLightColor : CheckerDarkColor;
                const std::uint8_t index = fitted.Stored.PixelAt(x, y);
                ASSERT_EQ(index == TransparentIndex, expected) << x << "," << y;
                ASSERT_EQ(shown == checker, expected) << x << "," << y;
                if (index == SeeThroughIndex) {
                    ASSERT_EQ(shown, HatchStripeAt(px, py) ? HatchStripeColor : HatchGapColor);
                    ++seeThrough;
                } else if (!expected) {
                    RgbQuad own = palette[index];
                    own.reserved = 0;
                    ASSERT_EQ(shown, own) << x << "," << y;
                }
                transparent += expected ? 1 : 0;
            }
        }
        EXPECT_GT(transparent, 0);
        EXPECT_EQ(seeThrough > 0, c.picture.Indices.size() > 0);
        // White around the new bitmap, and a black frame one pixel outside it.
        constexpr RgbQuad black{0, 0, 0, 0};
        EXPECT_EQ(preview.At(place.Left - 1, place.Top - 1), black);
        EXPECT_EQ(preview.At(place.Right, place.Bottom), black);
        EXPECT_EQ(preview.At(place.Left + 3, place.Bottom), black);
        EXPECT_EQ(preview.At(0, 0), (RgbQuad{255, 255, 255, 0}));
    }
}

// A picture that fills the whole preview leaves its frame outside it.
TEST(ImportPreview, AFullSizePictureFillsThePreview) {
    const RgbPicture picture = Picture(40, 30);
    const ColorTable palette = DistinctPalette();
    const RgbPicture preview =
        ImportPreview(FitImportedPicture(picture, {320, 200, true, 0, 0}, palette));
    RgbQuad corner = palette[NearestPaletteIndex(picture.At(0, 0).red, picture.At(0, 0).green,
                                                 picture.At(0, 0).blue, palette)];
    corner.reserved = 0;
    EXPECT_EQ(preview.At(0, 0), corner);
}

} // namespace
} // namespace quorvel
