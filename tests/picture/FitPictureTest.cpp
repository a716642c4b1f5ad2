// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/FitPicture.h"

#include "formats/bmp/RgbPicture.h"
#include "formats/pig/TextureBody.h"
#include "picture/ColorMatch.h"
#include "picture/PictureFile.h"
#include "testkit/ImageFixtures.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::BmpFile;
using testing::DistinctPalette;

// A picture whose pixel (x, y) has red x, green y (both below 256) and blue 1.
RgbPicture Gradient(std::int32_t width, std::int32_t height) {
    RgbPicture picture{width, height, {}};
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            picture.Pixels.push_back(
                RgbQuad{1, static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x), 0});
        }
    }
    return picture;
}

TEST(FitPicture, StretchedShrinksTheWholePicture) {
    const RgbPicture source = Gradient(640 / 4, 400 / 4);
    const RgbPicture fitted =
        FitPicture(source, FitChoice{.Width = 64, .Height = 64, .Stretched = true});
    ASSERT_EQ(fitted.Width, 64);
    ASSERT_EQ(fitted.Height, 64);
    // Each new pixel takes the source pixel under its centre: 160 / 64 = 2.5 columns per pixel.
    EXPECT_EQ(fitted.At(0, 0).red, 1);
    EXPECT_EQ(fitted.At(1, 0).red, 3);
    EXPECT_EQ(fitted.At(63, 0).red, 158);
    EXPECT_EQ(fitted.At(0, 63).green, 99);
}

TEST(FitPicture, CutOutCopiesOneToOneAndShowsWhiteBeyondThePicture) {
    const RgbPicture source = Gradient(80, 90);
    const RgbPicture fitted = FitPicture(
        source,
        FitChoice{.Width = 64, .Height = 64, .Stretched = false, .XOffset = 10, .YOffset = 20});
    for (std::int32_t y = 0; y < 64; ++y) {
        for (std::int32_t x = 0; x < 64; ++x) {
            const bool inside = x + 10 < 80 && y + 20 < 90;
            const RgbQuad expected = inside ? source.At(x + 10, y + 20) : RgbQuad{255, 255, 255, 0};
            ASSERT_EQ(fitted.At(x, y), expected) << x << "," << y;
        }
    }
}

TEST(FitPicture, ChoicesAreClampedAsTheDialogDoes) {
    const FitChoice clamped = ClampFitChoice(
        FitChoice{.Width = 5000, .Height = 0, .Stretched = false, .XOffset = -3, .YOffset = 999});
    // The largest size any resource file holds; the callers keep a bitmap's own game's limits.
    EXPECT_EQ(clamped.Width, 4095);
    EXPECT_EQ(clamped.Height, 1);
    EXPECT_EQ(clamped.XOffset, 0);
    // An offset is not bound to the new bitmap's size: a large picture is cut out anywhere.
    EXPECT_EQ(clamped.YOffset, 999);
    EXPECT_EQ(
        ClampFitChoice(FitChoice{.XOffset = std::numeric_limits<std::int32_t>::max()}).XOffset,
        MaxFitOffset);
    EXPECT_EQ(ClampFitChoice(FitChoice{.Width = 300, .Height = 256}).Height, 256);
    EXPECT_EQ(FitLimitsOf(HeaderLayout::FirstGame).Width, 320);
    EXPECT_EQ(FitLimitsOf(HeaderLayout::FirstGame).Height, 200);
    EXPECT_EQ(FitLimitsOf(HeaderLayout::LaterGame).Width, 4095);
    EXPECT_EQ(FitLimitsOf(HeaderLayout::LaterGame).Height, 4095);
    EXPECT_EQ(PreviewRect(FitChoice{.Width = 64, .Height = 64}), (PixelRect{128, 68, 192, 132}));
    EXPECT_EQ(SourceRect(640, 400, FitChoice{.Width = 64, .Height = 64}),
              (PixelRect{0, 0, 640, 400}));
    EXPECT_EQ(
        SourceRect(
            640, 400,
            FitChoice{.Width = 64, .Height = 32, .Stretched = false, .XOffset = 10, .YOffset = 20}),
        (PixelRect{10, 20, 74, 52}));
}

TEST(FitImportedPicture, GivesTheGamePaletteDibOfTheFittedPicture) {
    const ColorTable palette = DistinctPalette();
    // A 2 x 2 picture of palette colours 5, 6 / 7, 8, fitted 1:1 into 3 x 2: a transparent
    // column past its edge.
    RgbPicture source{2, 2, {palette[5], palette[6], palette[7], palette[8]}};
    const Dib dib =
        FitImportedPicture(source, FitChoice{.Width = 3, .Height = 2, .Stretched = false}, palette)
            .Stored;
    EXPECT_EQ(dib.Header.Width, 3);
    EXPECT_EQ(dib.Header.Height, 2);
    EXPECT_EQ(dib.PixelAt(0, 0), 5);
    EXPECT_EQ(dib.PixelAt(1, 0), 6);
    EXPECT_EQ(dib.PixelAt(2, 0), TransparentIndex);
    EXPECT_EQ(dib.PixelAt(0, 1), 7);
    EXPECT_EQ(dib.PixelAt(1, 1), 8);
}

// A picture without alpha is mapped as a 24-bit BMP file of the fitted picture is, index for
// index: each pixel to the nearest of all 256 entries. A palette with entries of one halved colour
// shows that the first of them wins. (In this palette white's nearest entry is 255, so the part
// past the picture's edge agrees as well.)
TEST(FitImportedPicture, MapsAPictureWithoutAlphaAsTheBmpConversionDoes) {
    ColorTable palette = DistinctPalette();
    palette[200] = palette[100];
    palette[201] = RgbQuad{static_cast<std::uint8_t>(palette[100].blue + 1), palette[100].green,
                           palette[100].red, 0};
    RgbPicture photo{97, 61, {}};
    for (std::int32_t y = 0; y < photo.Height; ++y) {
        for (std::int32_t x = 0; x < photo.Width; ++x) {
            photo.Pixels.push_back(RgbQuad{static_cast<std::uint8_t>(x * 37 + y * 11),
                                           static_cast<std::uint8_t>(y * 53 - x * 7),
                                           static_cast<std::uint8_t>((x ^ y) * 29), 0});
        }
    }
    photo.Pixels[5] = palette[100];
    for (const FitChoice choice :
         {FitChoice{.Width = 320, .Height = 200},
          FitChoice{.Width = 64, .Height = 48, .Stretched = false, .XOffset = 50, .YOffset = 30}}) {
        const Dib mapped = FitImportedPicture(photo, choice, palette).Stored;
        const RgbPicture fitted = FitPicture(photo, choice);
        const Parsed<RgbPicture> file = ReadImportPicture(testing::RgbPictureBmp(fitted));
        ASSERT_TRUE(file);
        const Dib converted =
            FitImportedPicture(*file, FitChoice{.Width = file->Width, .Height = file->Height},
                               palette)
                .Stored;
        EXPECT_EQ(mapped.Header, converted.Header);
        EXPECT_EQ(mapped.Colors, converted.Colors);
        EXPECT_EQ(mapped.Pixels, converted.Pixels) << choice.Width;
        for (std::int32_t y = 0; y < fitted.Height; ++y) {
            for (std::int32_t x = 0; x < fitted.Width; ++x) {
                const RgbQuad& c = fitted.At(x, y);
                ASSERT_EQ(mapped.PixelAt(x, y),
                          NearestPaletteIndex(c.red, c.green, c.blue, palette))
                    << x << "," << y;
            }
        }
    }
}

// Past the picture's edge there is nothing to map: the stored pixels are the transparent index,
// and the body says so, also in a palette where white is an opaque entry and entry 255 has the
// same colour (as in the data file's own palette: 215 and 255 are both white).
TEST(FitImportedPicture, PastTheEdgeIsTransparentWhateverThePalette) {
    ColorTable palette = DistinctPalette();
    palette[215] = RgbQuad{255, 255, 255, 0};
    palette[255] = palette[215];
    ASSERT_EQ(NearestPaletteIndex(255, 255, 255, palette), 215);
    RgbPicture plain{2, 2, {palette[5], palette[6], palette[7], palette[215]}};
    RgbPicture indexed = plain;
    indexed.Palette.assign(palette.begin(), palette.end());
    indexed.Indices = {5, 6, 7, 215};
    RgbPicture alpha = plain;
    alpha.HasAlpha = true;
    for (RgbQuad& pixel : alpha.Pixels) {
        pixel.reserved = 255;
    }
    // 4 x 3 from (1, 1): only the top left pixel has the picture behind it.
    const FitChoice choice{.Width = 4, .Height = 3, .Stretched = false, .XOffset = 1, .YOffset = 1};
    for (const auto& [what, picture] :
         {std::pair{"plain", plain}, std::pair{"game palette", indexed},
          std::pair{"alpha", alpha}}) {
        const Dib stored = FitImportedPicture(picture, choice, palette).Stored;
        for (std::int32_t y = 0; y < 3; ++y) {
            for (std::int32_t x = 0; x < 4; ++x) {
                EXPECT_EQ(stored.PixelAt(x, y), x == 0 && y == 0 ? 215 : TransparentIndex)
                    << what << " " << x << "," << y;
            }
        }
        EXPECT_TRUE(EncodeTextureBody(stored).Transparent) << what;
    }
}

TEST(ReadBmpPicture, ReadsTheColoursAFileDeclares) {
    // 8 bits with 3 colours used and a gap before the rows, top-down.
    BmpFile bmp{.width = 3,
                .height = -2,
                .bits = 8,
                .table = {{1, 2, 3, 9}, {4, 5, 6, 9}, {7, 8, 9, 9}},
                .colorsUsed = 3,
                .extraGap = 6};
    bmp.pixel = [](auto x, auto y) { return std::uint32_t(y == 1 && x == 2 ? 200 : x); };
    const Parsed<RgbPicture> picture = ReadBmpPicture(bmp.Bytes());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width, 3);
    EXPECT_EQ(picture->Height, 2);
    EXPECT_EQ(picture->At(0, 0), (RgbQuad{1, 2, 3, 0}));
    EXPECT_EQ(picture->At(2, 0), (RgbQuad{7, 8, 9, 0}));
    EXPECT_EQ(picture->At(1, 1), (RgbQuad{4, 5, 6, 0}));
    // An index beyond the table is black.
    EXPECT_EQ(picture->At(2, 1), (RgbQuad{0, 0, 0, 0}));

    const RgbPicture gradient = Gradient(5, 3);
    const Parsed<RgbPicture> again = ReadBmpPicture(testing::RgbPictureBmp(gradient));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Pixels, gradient.Pixels);
}

} // namespace
} // namespace quorvel
