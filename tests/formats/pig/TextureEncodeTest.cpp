// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/pig/TextureBody.h"
#include "testkit/ImageFixtures.h"

#include <gtest/gtest.h>
#include <random>

namespace quorvel {
namespace {

using testing::MakeDib;

// Each row of 64 splits into runs of 31, 31 and 2, which takes three pairs of bytes and an end
// code, 7 bytes. With the size word and one table byte a row the body is 4 + 64 + 64 * 7 = 516
// bytes.
TEST(EncodeTextureBody, OneColourSquareCompressesToRunsOf31) {
    const EncodedTexture encoded = EncodeTextureBody(MakeDib(64, 64, [](auto, auto) { return 7; }));
    EXPECT_TRUE(encoded.Compressed);
    ASSERT_EQ(encoded.Body.size(), 516u);
    EXPECT_EQ(testing::LoadU32(encoded.Body, 0), 516u);
    EXPECT_EQ(std::vector<std::uint8_t>(encoded.Body.begin() + 4, encoded.Body.begin() + 68),
              std::vector<std::uint8_t>(64, 7));
    // The codes start right behind the row table, at 4 + 64 = 68. The run length sits in the low
    // five bits, so 0xFF is a run of 31 and 0xE2 a run of 2.
    EXPECT_EQ(std::vector<std::uint8_t>(encoded.Body.begin() + 68, encoded.Body.begin() + 75),
              (std::vector<std::uint8_t>{0xFF, 7, 0xFF, 7, 0xE2, 7, 0xE0}));
    EXPECT_FALSE(encoded.Transparent);
    EXPECT_FALSE(encoded.SeeThrough);
}

// A tie goes to the plain body. In the last case compression would win on size, 4 + 2 + 321 + 23 =
// 350 bytes against 640, but a row of 321 bytes cannot be stated in a one-byte table entry, so the
// whole picture stays plain.
TEST(EncodeTextureBody, PlainWheneverItIsNotLarger) {
    struct Case {
        const char* what;
        Dib dib;
    };
    const Case cases[] = {
        {"2 x 1", MakeDib(2, 1, [](auto x, auto) { return std::uint8_t(x); })},
        // One run of 8: 4 + 1 + 2 + 1 = 8 bytes either way.
        {"equal sizes", MakeDib(8, 1, [](auto, auto) { return 5; })},
        // The first row alternates and needs 321 bytes; the second would compress well.
        {"row beyond 255 bytes",
         MakeDib(320, 2, [](auto x, auto y) { return std::uint8_t(y == 0 ? x % 2 : 9); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EncodedTexture encoded = EncodeTextureBody(c.dib);
        EXPECT_FALSE(encoded.Compressed);
        ASSERT_EQ(encoded.Body.size(),
                  std::size_t(c.dib.Header.Width) * std::size_t(c.dib.Header.Height));
        // The plain body starts with the top row and has no padding, unlike the bottom-up rows of
        // a Dib. The two-row picture shows it: its top row ends in 1, its bottom row in 9.
        EXPECT_EQ(encoded.Body[std::size_t(c.dib.Header.Width) - 1],
                  c.dib.PixelAt(c.dib.Header.Width - 1, 0));
    }
}

// Codes from 0xE0 up mean runs, so the single pixels 0xE4 and 0xE5 each need a run of one, while
// 0xDF is still an ordinary index. The 36 pixels of index 1 become runs of 31 and 5, and the row
// takes 11 bytes in all.
TEST(EncodeTextureBody, HighIndicesAloneAreRunsOfOne) {
    const Dib dib = MakeDib(42, 1, [](auto x, auto) {
        return std::uint8_t(x < 4 ? 0xDF : x < 6 ? 0xE0 + x : 1);
    });
    const EncodedTexture encoded = EncodeTextureBody(dib);
    ASSERT_TRUE(encoded.Compressed);
    EXPECT_EQ(
        std::vector<std::uint8_t>(encoded.Body.begin() + 5, encoded.Body.end()),
        (std::vector<std::uint8_t>{0xE4, 0xDF, 0xE1, 0xE4, 0xE1, 0xE5, 0xFF, 1, 0xE5, 1, 0xE0}));
    EXPECT_EQ(encoded.Body[4], 11);
}

// The one marked pixel is the last of the bottom row, so the flags come out right only if the
// whole picture is looked at.
TEST(EncodeTextureBody, TellsTransparentAndSeeThroughPixels) {
    for (const auto& [marked, transparent, seeThrough] :
         {std::tuple{255, true, false}, {254, false, true}, {253, false, false}}) {
        // The lambda captures this plain int because C++17 does not allow a structured binding to
        // be captured.
        const int index = marked;
        const EncodedTexture encoded = EncodeTextureBody(MakeDib(
            5, 3, [&](auto x, auto y) { return std::uint8_t(x == 4 && y == 2 ? index : 0); }));
        EXPECT_EQ(encoded.Transparent, transparent) << index;
        EXPECT_EQ(encoded.SeeThrough, seeThrough) << index;
    }
}

TEST(EncodeTextureBody, DecodingGivesBackEveryPicture) {
    std::mt19937 random(5);
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 5}, {17, 9}, {63, 33}, {255, 7}, {320, 3}};
    for (const auto& [width, height] : sizes) {
        for (int style = 0; style < 3; ++style) {
            // Noise, short runs of a few colours, long runs of high indices.
            const Dib dib = MakeDib(width, height, [&](auto, auto) {
                switch (style) {
                case 0:
                    return std::uint8_t(random());
                case 1:
                    return std::uint8_t(random() % 5 == 0 ? random() % 4 : 1);
                default:
                    return std::uint8_t(random() % 40 == 0 ? 0xE0 + random() % 32 : 0xFE);
                }
            });
            const EncodedTexture encoded = EncodeTextureBody(dib);
            // The encoder's own choice of Compressed is passed on, so the same comparison serves
            // plain and compressed bodies.
            const auto [decoded, fault] =
                BuildTextureDIB(encoded.Body, std::uint16_t(width), std::uint16_t(height),
                                encoded.Compressed, dib.Colors);
            EXPECT_EQ(fault, std::nullopt);
            // Only the sizes of the pixel arrays are compared, then the pixels one by one, so a
            // difference in the row padding would not fail the test.
            EXPECT_EQ(decoded.Pixels.size(), dib.Pixels.size());
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    ASSERT_EQ(decoded.PixelAt(x, y), dib.PixelAt(x, y))
                        << width << " x " << height << " style " << style << " at " << x << ","
                        << y;
                }
            }
        }
    }
}

} // namespace
} // namespace quorvel
