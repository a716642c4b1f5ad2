// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/TextureRecord.h"

#include "common/BinaryFile.h"
#include "common/DataError.h"
#include "common/IoError.h"
#include "formats/bmp/BmpExport.h"
#include "testkit/ImageFixtures.h"
#include "testkit/RealPigs.h"
#include "testkit/TempDir.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace quorvel {
namespace {

using testing::CompressedBody;
using testing::MakeDib;

// Checks how a texture's body becomes a DIB or a BMP file, and how a new picture is put into a
// texture record. The fixture writes a small file in which a body lies at the data area's start
// plus the record's offset. File opens it anew and Texture returns a fresh record at each call, so
// a test may change its copy freely. The tests after the fixture's cover a loaded high resolution
// set, the flags and body made by ReplaceTexture, and saving over an existing file.
class TextureRecordDecode : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of its own: CTest runs the cases of this fixture at the same time.
        path_ = dir_.File("texture_record_decode.pig");
        // 10 bytes before the data area, then 3 bytes of padding and a plain 2 x 2 body.
        std::ofstream out(path_, std::ios::binary);
        // 17 bytes in all: the body takes bytes 13 to 16, which is data area start 10 plus offset
        // 3.
        const std::string bytes = std::string(10, 'x') + "pad" + std::string("\x01\x02\x03\x04", 4);
        // The stream is closed at the end of SetUp, so the bytes are in the file before a test
        // opens it.
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    BinaryFile File() const { return BinaryFile::OpenRead(path_); }
    TTexture Texture() const {
        TTexture texture;
        texture.EntryName = "wall";
        texture.Width = 2;
        texture.Height = 2;
        texture.Header.Offset = 3;
        return texture;
    }

    testing::TempDir dir_;
    std::string path_;
};

TEST_F(TextureRecordDecode, ReadsTheBodyFromTheFileAtItsOffset) {
    const Dib dib = BuildTextureDIB(File(), 10, Texture(), testing::DistinctPalette(), nullptr);
    // Pixel values 1 and 4 are the first and last body bytes, so a start one byte off would show
    // at either corner.
    EXPECT_EQ(dib.PixelAt(0, 0), 1);
    EXPECT_EQ(dib.PixelAt(1, 1), 4);
}

TEST_F(TextureRecordDecode, ExportWritesTheBMPOfTheDecodedTexture) {
    const std::string bmpPath = path_ + ".bmp";
    SaveTextureBMP(File(), 10, bmpPath, Texture(), testing::DistinctPalette(), nullptr);
    const Dib dib = BuildTextureDIB(File(), 10, Texture(), testing::DistinctPalette(), nullptr);
    // The expected bytes come from a second decoding in memory, so the whole file is compared, not
    // just its pixels.
    EXPECT_EQ(ReadWholeFile(bmpPath, 1 << 20), DIBFileBytes(dib));
}

TEST_F(TextureRecordDecode, ReplacementDataWinsOverTheFile) {
    TTexture texture = Texture();
    // The flag applies to the replacement. The body in the file is plain and holds only 1 to 4, so
    // the 9 and 8 expected below cannot come from there.
    texture.Header.Flags = FlagCompressed;
    texture.ReplacementData = CompressedBody({2, 2}, {0xE2, 9, 0xE0, 0xE2, 8, 0xE0});
    std::vector<std::string> messages;
    // Whatever the file holds there.
    const Dib dib = BuildTextureDIB(File(), 10, texture, testing::DistinctPalette(),
                                    [&](const std::string& text) { messages.push_back(text); });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(dib.PixelAt(1, 0), 9);
    EXPECT_EQ(dib.PixelAt(0, 1), 8);
}

TEST_F(TextureRecordDecode, BodyBeyondTheFileIsAReadError) {
    TTexture texture = Texture();
    // One byte further, the body would need bytes 14 to 17, but the file ends after byte 16.
    texture.Header.Offset = 4;
    try {
        BuildTextureDIB(File(), 10, texture, testing::DistinctPalette(), nullptr);
        FAIL() << "no error";
    } catch (const DataError& error) {
        // The read error alone would not say which texture failed, so the entry name is put in
        // front.
        EXPECT_STREQ(error.what(), "Bitmap wall: Read beyond end of file");
    }
}

TEST(HighResolutionPictures, DecodeAndExportAtTheirTrueSize) {
    testing::TempDir dir;
    testing::WriteFile(dir.File("hires.pig"), testing::HighResolutionPig().Build());
    ResourceSet set;
    // The test must stop here on failure, since the texture list is indexed below.
    ASSERT_TRUE(LoadPIG(set, dir.File("hires.pig")));
    std::vector<std::string> messages;
    const auto report = [&](const std::string& text) { messages.push_back(text); };

    const TTexture& wide = set.TextureList[1]; // 640 x 480 in the wide row table
    const Dib dib =
        BuildTextureDIB(set.PigFile(), set.DataAreaStart, wide, testing::DistinctPalette(), report);
    // Both sizes are asserted before the loops, which would otherwise ask for pixels outside a
    // smaller picture.
    ASSERT_EQ(dib.Header.Width, 640);
    ASSERT_EQ(dib.Header.Height, 480);
    // One flag stands for 307,200 pixels: the loops end at the first difference and a single
    // failure is reported.
    bool same = true;
    for (int y = 0; y < 480 && same; ++y) {
        for (int x = 0; x < 640 && same; ++x) {
            same = dib.PixelAt(x, y) == testing::HighResPixel(x, y);
        }
    }
    EXPECT_TRUE(same);

    const TTexture& plain = set.TextureList[0]; // 640 x 112, plain
    const std::string bmp = dir.File("title.bmp");
    SaveTextureBMP(set.PigFile(), set.DataAreaStart, bmp, plain, testing::DistinctPalette(),
                   report);
    const std::vector<std::uint8_t> file = ReadWholeFile(bmp, 1 << 20);
    // 1078 is 14 + 40 bytes of BMP headers and 256 palette entries of 4 bytes. Rows of 640 bytes
    // are a multiple of 4 and need no padding, so 71,680 pixel bytes follow.
    EXPECT_EQ(file.size(), 1078u + 640 * 112);
    const Dib title = BuildTextureDIB(set.PigFile(), set.DataAreaStart, plain,
                                      testing::DistinctPalette(), report);
    EXPECT_EQ(title.PixelAt(639, 111), testing::PatternBody(640 * 112, 7).back());
    EXPECT_TRUE(messages.empty());
}

TEST(ReplaceTexture, NewBodySizeAndFlags) {
    TTexture texture;
    texture.Width = 320;
    texture.Height = 200;
    texture.Header.Offset = 4711;
    // FlagTransparent has to go, as the new picture has no pixel of 255, while 0x40 has to survive
    // both replacements.
    texture.Header.Flags = FlagTransparent | 0x40;
    texture.ReplacementData = std::vector<std::uint8_t>(3, 1);

    // Row 0 holds 254, which sets FlagSeeThrough; the other rows hold 3.
    ReplaceTexture(texture,
                   MakeDib(64, 30, [](auto, auto y) { return std::uint8_t(y == 0 ? 254 : 3); }));
    EXPECT_EQ(texture.Width, 64);
    EXPECT_EQ(texture.Height, 30);
    EXPECT_EQ(texture.Header.Offset, 0);
    EXPECT_EQ(texture.Header.Flags, FlagCompressed | FlagSeeThrough | 0x40);
    ASSERT_TRUE(texture.ReplacementData);
    // A compressed body starts with its own total size as a 32-bit number, these four bytes
    // included.
    EXPECT_EQ(testing::LoadU32(*texture.ReplacementData, 0), texture.ReplacementData->size());

    // Starts from the flags the first replacement left: 255 brings FlagTransparent back, and
    // FlagSeeThrough and FlagCompressed are cleared. The two pixels are stored as two plain bytes
    // without a size in front.
    ReplaceTexture(texture, MakeDib(2, 1, [](auto, auto) { return 255; }));
    EXPECT_EQ(texture.Header.Flags, FlagTransparent | 0x40);
    EXPECT_EQ(*texture.ReplacementData, (std::vector<std::uint8_t>{255, 255}));
}

TEST(TextureBMP, SavingReplacesAFileOnlyWhenComplete) {
    const testing::TempDir dir;
    const std::string path = dir.File("texture_bmp_save.bmp");
    const Dib dib =
        BuildTextureDIB(std::vector<std::uint8_t>{7}, 1, 1, false, testing::DistinctPalette())
            .Value;
    {
        // The braces close the old file before it is replaced. Its mode 0640 is looked for again
        // after saving, because the new file takes over the permissions of the old.
        BinaryFile old = BinaryFile::CreateNew(path, 0640);
        old.Write(std::vector<std::uint8_t>{1, 2, 3});
    }
    SaveTextureBMP(path, dib);
    EXPECT_EQ(ReadWholeFile(path, 1 << 20), DIBFileBytes(dib));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    std::remove(path.c_str());

    try {
        SaveTextureBMP(dir.File("no/such/dir/x.bmp"), dib);
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_STREQ(error.what(), "File not found");
    }
}

} // namespace
} // namespace quorvel
