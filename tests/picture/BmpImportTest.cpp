// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/BinaryFile.h"
#include "common/DataError.h"
#include "common/ImportFile.h"
#include "common/IoError.h"
#include "formats/bmp/BmpCheck.h"
#include "formats/bmp/BmpExport.h"
#include "formats/pig/TextureBody.h"
#include "picture/ColorMatch.h"
#include "picture/FitPicture.h"
#include "picture/PictureFile.h"
#include "testkit/FaultTexts.h"
#include "testkit/ImageFixtures.h"
#include "testkit/TempDir.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::BmpFile;
using testing::DistinctPalette;

using testing::FaultRecorder;

// The game-palette bitmap a picked file becomes on the import's path: read, fitted at its own
// size, mapped. Nothing when the file is refused.
std::optional<Dib> Imported(std::span<const std::uint8_t> file, const ColorTable& palette,
                            FaultRecorder* recorder = nullptr) {
    // Takes the faults when the caller passes no recorder, so a refusal then shows only as the
    // empty result. Exceptions are not caught here and reach the caller.
    FaultRecorder ignored;
    const Parsed<RgbPicture> picture =
        (recorder != nullptr ? *recorder : ignored).Record(ReadImportPicture(file));
    if (!picture) {
        return std::nullopt;
    }
    // Asking for the picture's own size means no scaling, so each pixel of the result can be
    // compared with the one at the same place in the file.
    const FitChoice ownSize{.Width = picture->Width, .Height = picture->Height};
    return FitImportedPicture(*picture, ownSize, palette).Stored;
}

std::vector<RgbQuad> TableOf(const ColorTable& palette, std::initializer_list<int> indices) {
    std::vector<RgbQuad> table;
    for (int i : indices) {
        table.push_back(palette[std::size_t(i)]);
    }
    return table;
}

TEST(NearestPaletteIndex, HalvedDistanceLowestIndexAndStart) {
    ColorTable palette{};
    // RgbQuad lists blue, green, red, while NearestPaletteIndex takes red, green, blue. The colour
    // searched as 200, 20, 10 is therefore the entry {10, 20, 200}.
    palette.fill(RgbQuad{0, 0, 255, 0}); // red everywhere
    palette[7] = RgbQuad{10, 20, 200, 0};
    palette[9] = RgbQuad{10, 20, 200, 0};
    palette[3] = RgbQuad{0, 255, 0, 0};
    // Entries 7 and 9 are equal, and the lower index must win.
    EXPECT_EQ(NearestPaletteIndex(200, 20, 10, palette), 7);
    // 201 halves like 200; 20 and 21 likewise.
    EXPECT_EQ(NearestPaletteIndex(201, 21, 11, palette), 7);
    EXPECT_EQ(NearestPaletteIndex(255, 0, 0, palette), 0);
    EXPECT_EQ(NearestPaletteIndex(0, 250, 0, palette), 3);

    // Nothing nearer than 32,768: white against an all-black palette stays 255.
    ColorTable black{};
    EXPECT_EQ(NearestPaletteIndex(255, 255, 255, black), 255);
    // This grey is near enough to black to replace the starting index, and among equal entries the
    // first one, 0, is kept.
    EXPECT_EQ(NearestPaletteIndex(100, 100, 100, black), 0);
}

TEST(IsWindowsBMP, RefusalsAndTheirMessages) {
    const BmpFile good{
        .width = 2, .height = 2, .bits = 8, .table = TableOf(DistinctPalette(), {0})};
    std::vector<std::uint8_t> wrongType = good.Bytes();
    // Byte 1 is the second letter of the "BM" type, and byte 2, changed below, is the low byte of
    // the file-size field. Both faults share one message.
    wrongType[1] = 'A';
    std::vector<std::uint8_t> wrongSize = good.Bytes();
    wrongSize[2] += 1;
    BmpFile os2 = good;
    // 12 is the size of the OS/2 bitmap header; the Windows one has 40 bytes. 100, used below, is
    // neither and gets a message of its own.
    os2.headerSize = 12;
    BmpFile unknownHeader = good;
    unknownHeader.headerSize = 100;
    BmpFile jpeg = good;
    // Compression 4 stands for an embedded JPEG and is refused as compressed. Compression 2 is
    // run-length coding for 4-bit pixels, so with 8 bits it is refused for its bit count instead.
    jpeg.compression = 4;
    BmpFile rle4Of8Bits = good;
    rle4Of8Bits.compression = 2;
    BmpFile twoBits = good;
    twoBits.bits = 2;
    const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
        {wrongType, "This file is not a Windows bitmap (type/size error)"},
        {wrongSize, "This file is not a Windows bitmap (type/size error)"},
        {os2.Bytes(), BitmapOs2ErrorText},
        {unknownHeader.Bytes(), BitmapHeaderErrorText},
        {jpeg.Bytes(), BitmapCompressedErrorText},
        {rle4Of8Bits.Bytes(), BitmapBppErrorText},
        {twoBits.Bytes(), BitmapBppErrorText},
    };
    for (const auto& [file, text] : cases) {
        // A fresh recorder for each file, so that the comparison below sees this file's message
        // alone.
        FaultRecorder recorder;
        EXPECT_FALSE(recorder.Record(IsWindowsBMP(file)));
        EXPECT_EQ(recorder.messages, std::vector<std::string>{text});
    }

    // Shared by the three checks that follow. The last line of the test then shows that neither
    // the accepted files nor the short one left a message.
    FaultRecorder recorder;
    EXPECT_TRUE(recorder.Record(IsWindowsBMP(good.Bytes())));
    // A size field of half the length passes.
    std::vector<std::uint8_t> doubled = good.Bytes();
    doubled.resize(doubled.size() * 2, 0);
    EXPECT_TRUE(recorder.Record(IsWindowsBMP(doubled)));
    // Below 54 bytes: no, silently.
    const std::vector<std::uint8_t> goodBytes = good.Bytes();
    EXPECT_FALSE(recorder.Record(IsWindowsBMP(std::span(goodBytes).first(53))));
    EXPECT_TRUE(recorder.messages.empty());
}

TEST(ReadImportFile, ThePickedBitmapIsCheckedAndConvertedFromItsBytes) {
    const quorvel::testing::TempDir dir;
    const std::string path = dir.File("is_windows_bmp.bmp");
    {
        // The inner block ends the life of the BinaryFile before the path is read again below.
        BinaryFile file = BinaryFile::CreateNew(path, 0600);
        file.Write(BmpFile{.width = 3, .height = 1, .bits = 24}.Bytes());
    }
    EXPECT_TRUE(IsWindowsBMP(ReadImportFile(path)));
    const std::optional<Dib> dib = Imported(ReadImportFile(path), DistinctPalette());
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->Header.Width, 3);
    std::remove(path.c_str());
    // With the file gone the read itself throws, before either check or conversion sees any bytes.
    // A missing file is thus an IoError and not a refusal with a message.
    EXPECT_THROW(static_cast<void>(IsWindowsBMP(ReadImportFile(path))), IoError);
    EXPECT_THROW(Imported(ReadImportFile(path), DistinctPalette()), IoError);
}

// Every bit depth, both row orders: pixel (x, y) maps to what its colour is nearest to.
TEST(BmpImport, MapsEveryDepthInBothRowOrders) {
    // Exact indices can be expected below only because no two entries of this palette count as the
    // same colour in the search; otherwise the lower index would be returned for both.
    const ColorTable palette = DistinctPalette();
    // Across and down the index grows by different steps, so swapped axes or rows in reverse order
    // change the result.
    const auto index = [](std::int32_t x, std::int32_t y) { return std::uint32_t(x * 3 + y * 5); };
    for (const std::uint16_t bits :
         {std::uint16_t{1}, std::uint16_t{4}, std::uint16_t{8}, std::uint16_t{24}}) {
        for (const bool topDown : {false, true}) {
            SCOPED_TRACE(::testing::Message() << bits << " bits, top-down " << topDown);
            const std::uint32_t colors = bits == 24 ? 256 : 1u << bits;
            // The file's colour i is palette colour 255 - i, so a mapping by position would show.
            std::vector<RgbQuad> table;
            // A 24-bit file has no colour table: the first condition leaves it empty, and its
            // pixels carry the colour itself, packed by the function below as red, green, blue
            // from the high byte down.
            for (std::uint32_t i = 0; bits != 24 && i < colors; ++i) {
                table.push_back(palette[255 - i]);
            }
            const auto rgb = [&](std::uint32_t i) {
                const RgbQuad& c = palette[255 - i];
                return std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue;
            };
            // A negative height marks a file whose top row comes first. Width 13 makes row padding
            // necessary at every depth, as rows fill whole groups of 4 bytes: at 24 bits 39 bytes
            // become 40, at 1 bit 2 become 4.
            BmpFile bmp{.width = 13, .height = topDown ? -5 : 5, .bits = bits, .table = table};
            bmp.pixel = [&](std::int32_t x, std::int32_t y) {
                const std::uint32_t i = index(x, y) % colors;
                return bits == 24 ? rgb(i) : i;
            };
            FaultRecorder recorder;
            const std::optional<Dib> dib = Imported(bmp.Bytes(), palette, &recorder);
            ASSERT_TRUE(dib);
            EXPECT_TRUE(recorder.messages.empty());
            EXPECT_EQ(dib->Header.Width, 13);
            // The height is positive for both row orders, so the order in the file does not show
            // in the result.
            EXPECT_EQ(dib->Header.Height, 5);
            EXPECT_EQ(dib->Header.BitCount, 8);
            EXPECT_EQ(dib->Colors, palette);
            for (std::int32_t y = 0; y < 5; ++y) {
                for (std::int32_t x = 0; x < 13; ++x) {
                    // At 4 bits, pixel (2, 3) has index 6 + 15 = 21, which modulo 16 is 5, so its
                    // colour is palette entry 250. At 24 bits the 21 stays and the entry is 234.
                    ASSERT_EQ(dib->PixelAt(x, y), 255 - index(x, y) % colors) << x << "," << y;
                }
            }
        }
    }
}

TEST(BmpImport, ExportedTextureComesBackWithTheSameIndices) {
    const ColorTable palette = DistinctPalette();
    // Widths 1, 7 and 33 need padding at the end of each 8-bit row and 320 does not, so a slip in
    // the row length on either side of the round trip shows.
    for (const auto& [width, height] : {std::pair{1, 1}, {7, 3}, {33, 17}, {320, 200}}) {
        std::vector<std::uint8_t> body(std::size_t(width * height));
        for (std::size_t i = 0; i < body.size(); ++i) {
            // The sum wraps at 256, and the i / 3 part keeps the pattern from being a plain ramp:
            // i = 100 gives 700 + 33 = 733, stored as 221.
            body[i] = static_cast<std::uint8_t>(i * 7 + i / 3);
        }
        const Dib texture =
            BuildTextureDIB(body, std::uint16_t(width), std::uint16_t(height), false, palette)
                .Value;
        // The export writes indices and a colour table, and the import looks each colour up again.
        // An index survives only if its own entry is the nearest one found.
        const std::optional<Dib> imported = Imported(DIBFileBytes(texture), palette);
        ASSERT_TRUE(imported);
        EXPECT_EQ(imported->Header, texture.Header);
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                ASSERT_EQ(imported->PixelAt(x, y), texture.PixelAt(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(BmpImport, RefusesWhatItCannotRead) {
    const ColorTable palette = DistinctPalette();
    const auto bmp = [](std::int32_t width, std::int32_t height, std::uint16_t bits) {
        return BmpFile{.width = width, .height = height, .bits = bits}.Bytes();
    };
    std::vector<std::uint8_t> huge = bmp(1, 1, 24);
    huge[18] = 0xFF; // width 65535 x height 65537, beyond what the import reads
    huge[19] = 0xFF;
    // The height field starts at byte 22, so byte 24 is its third: together with the 1 already
    // there it reads 0x00010001, which is 65,537.
    huge[24] = 0x01;
    std::vector<std::uint8_t> negativeWidth = bmp(2, 2, 24);
    negativeWidth[18] = 0xFE; // -2
    // The other three bytes of the width must be FF as well; with 0xFE alone the width would be
    // 254.
    std::fill_n(negativeWidth.begin() + 19, 3, 0xFF);
    // The check compares only the low byte of the bit count: 0x118 passes it as 24.
    const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
        {bmp(2, 2, 0x118), "Strange bitmap format"},
        {bmp(0, 2, 24), "Bitmap has no pixels"},
        {bmp(2, 0, 24), "Bitmap has no pixels"},
        {bmp(0, 2, 16), "Bitmap has no pixels"}, // read by the decoder of today's files
        {negativeWidth, "Bitmap has a negative width"},
        {huge, "Bitmap too large: 65535 x 65537 pixels; accepted are pictures of at most 16,384 "
               "pixels a side and 64,000,000 pixels in all"},
    };
    for (const auto& [file, text] : cases) {
        FaultRecorder recorder;
        EXPECT_FALSE(Imported(file, palette, &recorder));
        EXPECT_EQ(recorder.messages, std::vector<std::string>{text});
    }

    // Cut inside its rows, with a file-size field of half the length, which the check lets pass.
    std::vector<std::uint8_t> cut = bmp(5, 4, 24);
    // Five pixels of 3 bytes are padded to 16 a row, so the whole file has 54 + 4 x 16 = 118
    // bytes. At 100 it ends inside the third row.
    cut.resize(100);
    cut[2] = 50;
    // The header is in order and nothing is refused with a message; reading the missing rows
    // throws, and Imported lets that through.
    try {
        Imported(cut, palette);
        FAIL() << "no error";
    } catch (const DataError& error) {
        EXPECT_STREQ(error.what(), "Read beyond end of file");
    }
}

} // namespace
} // namespace quorvel
