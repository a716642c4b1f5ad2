// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/TextureBmpFile.h"

#include "formats/bmp/BmpExport.h"
#include "formats/pig/TextureBody.h"
#include "testkit/ImageFixtures.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::CompressedBody;
using testing::DistinctPalette;
using testing::MakeDib;

struct BodyCase {
    const char* name;
    std::vector<std::uint8_t> body;
    std::uint16_t width;
    std::uint16_t height;
    bool compressed;
    bool wideRowSizes = false;
};

// The body the encoder writes for a picture of runs of eight (compressed) or of single pixels
// (plain: the indices from 0xE0 up take two bytes each in a coded row).
BodyCase Encoded(const char* name, std::int32_t width, std::int32_t height, bool runs) {
    const Dib picture = MakeDib(width, height, [&](std::int32_t x, std::int32_t y) {
        return static_cast<std::uint8_t>(runs ? (x / 8 + y) % 200 : (x * 7 + y) % 251);
    });
    EncodedTexture encoded = EncodeTextureBody(picture);
    EXPECT_EQ(encoded.Compressed, runs) << name;
    return {name, std::move(encoded.Body), static_cast<std::uint16_t>(width),
            static_cast<std::uint16_t>(height), encoded.Compressed};
}

// Whatever a buffer holds from earlier bitmaps, larger, smaller or of the same size, the file is
// the export of the decoded picture byte for byte, padding and faults' unset pixels included.
TEST(TextureBmpFile, IsTheFileOfTheDecodedPicture) {
    std::vector<BodyCase> cases = {
        Encoded("rows padded to 4 bytes", 5, 3, false),
        Encoded("plain 64 x 64", 64, 64, false),
        Encoded("compressed 320 x 200", 320, 200, true),
        Encoded("compressed, rows padded", 61, 40, true),
        {"plain body one row short", std::vector<std::uint8_t>(6 * 3, 7), 6, 4, false},
        {"run past the right edge", CompressedBody({3, 3}, {0x01, 0xE5, 0x02, 0xE0}), 3, 2, true},
        {"codes end inside the picture", CompressedBody({3, 3}, {0x01, 0x02, 0xE0}), 2, 2, true},
        {"no body at all", {}, 7, 2, true},
        {"size word beyond the body", {0xFF, 0, 0, 0, 1, 1, 0xE0}, 1, 1, true},
        {"empty picture", {}, 0, 0, false},
    };
    const ColorTable colors = DistinctPalette();
    for (const std::vector<std::uint8_t>& before :
         {std::vector<std::uint8_t>(), std::vector<std::uint8_t>(100000, 0x5A),
          std::vector<std::uint8_t>(1, 0x5A)}) {
        for (const BodyCase& c : cases) {
            const Decoded<Dib> picture =
                BuildTextureDIB(c.body, c.width, c.height, c.compressed, colors, c.wideRowSizes);
            std::vector<std::uint8_t> file = before;
            const Checked made = TextureBmpFile(c.body, c.width, c.height, c.compressed,
                                                c.wideRowSizes, colors, file);
            EXPECT_EQ(file, DIBFileBytes(picture.Value)) << c.name;
            EXPECT_EQ(made.Fault() ? std::optional(*made.Fault()) : std::nullopt, picture.Fault)
                << c.name;
        }
    }
}

} // namespace
} // namespace quorvel
