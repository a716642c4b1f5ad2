// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/bmp/Dib.h"

#include "formats/bmp/BmpExport.h"
#include "formats/pig/TextureBody.h"
#include "testkit/ImageFixtures.h"
#include "testkit/TempDir.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

// One header object is reused throughout, so values left by one step are still there for the next,
// and each step sets the fields it depends on.
TEST(DibRoutines, ColorCountRowBytesAndHeader) {
    DibHeader header;
    struct Case {
        std::uint16_t bits;
        std::uint32_t colorsUsed;
        std::uint32_t count;
    };
    // With ClrUsed at 0 the count follows the bit depth: 2, 16 or 256 colours, and none at 24
    // bits. A nonzero ClrUsed replaces that. The last case shows that its low 16 bits count:
    // 0x10005 gives 5.
    for (const Case& c : {Case{1, 0, 2}, Case{4, 0, 16}, Case{8, 0, 256}, Case{24, 0, 0},
                          Case{8, 20, 20}, Case{8, 0x10005, 5}}) {
        header.BitCount = c.bits;
        header.ClrUsed = c.colorsUsed;
        EXPECT_EQ(DIBColorCount(header), c.count) << c.bits << " bits, " << c.colorsUsed;
        EXPECT_EQ(DIBColorTableSize(header), c.count * 4);
    }
    // The argument is a row's width in bits, and the result is rounded up to whole 4-byte units:
    // 80 bits are 10 bytes and become 12, while 97 bits need 13 bytes and become 16.
    EXPECT_EQ(DIBRowBytes(0), 0u);
    EXPECT_EQ(DIBRowBytes(1), 4u);
    EXPECT_EQ(DIBRowBytes(80), 12u);
    EXPECT_EQ(DIBRowBytes(96), 12u);
    EXPECT_EQ(DIBRowBytes(97), 16u);

    // A requested depth goes up to the next of 1, 4, 8 and 24. Zero becomes 1, and anything above
    // 8 ends at 24, even 32.
    for (const auto& [requested, bits] :
         {std::pair{0, 1}, {1, 1}, {2, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 24}, {32, 24}}) {
        FillDIBHeader(header, 10, 3, static_cast<std::uint16_t>(requested));
        EXPECT_EQ(header.BitCount, bits);
    }
    // A leftover resolution must not survive the next fill, since the whole header is compared
    // with a fresh one below. SizeImage is 36 there: 10 pixels of 8 bits pad to 12 bytes a row,
    // times 3 rows.
    header.XPelsPerMeter = 7;
    FillDIBHeader(header, 10, 3, 8);
    DibHeader expected;
    expected.Width = 10;
    expected.Height = 3;
    expected.Planes = 1;
    expected.BitCount = 8;
    expected.SizeImage = 36;
    EXPECT_EQ(header, expected);
    EXPECT_EQ(DibHeader::Decode(header.Encode()), header);
}

TEST(TextureBMP, FileSizesFollowThePaddedRows) {
    // 1078 bytes come before the pixels: 14 + 40 of headers and 256 colours of 4 bytes. Side 64
    // needs no padding, so 4096 + 1078 = 5174; side 10 pads its rows to 12 bytes, so 120 + 1078 =
    // 1198.
    for (const auto& [side, size] : {std::pair{64, 5174u}, {10, 1198u}}) {
        const Dib dib = BuildTextureDIB(std::vector<std::uint8_t>(std::size_t(side * side), 3),
                                        std::uint16_t(side), std::uint16_t(side), false,
                                        testing::DistinctPalette())
                            .Value;
        EXPECT_EQ(DIBFileBytes(dib).size(), size) << side;
    }
}

TEST(TextureBMP, BytesOfTheFile) {
    const Dib dib = BuildTextureDIB(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}, 3, 2, false,
                                    testing::DistinctPalette())
                        .Value;
    const std::vector<std::uint8_t> file = DIBFileBytes(dib);
    // Two rows of 3 pixels, each padded to 4 bytes, make the 8 bytes behind the colour table.
    ASSERT_EQ(file.size(), 1078u + 8u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // The file header holds the file's size at byte 2, zeros at 6 and the start of the pixels at
    // 10.
    EXPECT_EQ(testing::LoadU32(file, 2), 1086u);
    EXPECT_EQ(testing::LoadU32(file, 6), 0u);
    EXPECT_EQ(testing::LoadU32(file, 10), 1078u);
    const auto header = DibHeader::Decode(std::span(file).subspan<14, 40>());
    EXPECT_EQ(header, dib.Header);
    // Colour entry 3: blue, green, red, 0.
    const RgbQuad entry = testing::DistinctPalette()[3];
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 54 + 12, file.begin() + 54 + 16),
              (std::vector<std::uint8_t>{entry.blue, entry.green, entry.red, 0}));
    // Rows are stored bottom row first, so 4, 5, 6 precedes 1, 2, 3. The padding byte is 255, not
    // 0.
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 1078, file.end()),
              (std::vector<std::uint8_t>{4, 5, 6, 255, 1, 2, 3, 255}));
}

} // namespace
} // namespace quorvel
