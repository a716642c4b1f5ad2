// SPDX-License-Identifier: GPL-3.0-or-later
// The later game's resource file in the editor's core: loaded with its true sizes, saved
// unchanged byte for byte, and a replacement that changes its own header and body alone.
#include "common/DataError.h"
#include "editor/core/BodyAccess.h"
#include "editor/core/SavePIG.h"
#include "editor/core/images/TextureRecord.h"
#include "formats/pig/AverageColor.h"
#include "testkit/ImageFixtures.h"
#include "testkit/PigBuilder.h"
#include "testkit/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::CodedBody;
using testing::LaterBitmap;
using testing::MakeDib;
using testing::PatternBody;
using testing::PigBuilder;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

using Bytes = std::vector<std::uint8_t>;

std::uint8_t Checks(int x, int y) {
    return static_cast<std::uint8_t>((x / 4 + y / 4) % 2 == 0 ? 3 : 0xF1);
}

// Runs of three across 600 pixels: each row codes in more than 255 bytes.
std::uint8_t Runs(int x, int y) {
    return static_cast<std::uint8_t>((x / 3 + y) % 9);
}

// The shapes of the game's file: an animation whose second frame's name holds its digit behind
// the NUL, flags 16 on a later frame, a 320 x 200 picture (the width extension), a body with
// 16-bit row sizes.
PigBuilder LaterPig() {
    PigBuilder pig;
    pig.layout = HeaderLayout::LaterGame;
    pig.bitmaps.push_back(
        LaterBitmap("wall01", 16, 16, CodedBody(16, 16, Checks, false), FlagCompressed));
    pig.bitmaps.push_back(
        LaterBitmap("mtrl01", 16, 16, CodedBody(16, 16, Checks, false), FlagCompressed, 64));
    pig.bitmaps.push_back(LaterBitmap("mtrl01", 16, 16, PatternBody(256, 2), 16, 65));
    pig.bitmaps.back().nameField = NameField{'m', 't', 'r', 'l', '0', '1', '\0', '1'};
    pig.bitmaps.push_back(LaterBitmap("title", 320, 200, PatternBody(320 * 200, 3)));
    pig.bitmaps.push_back(LaterBitmap("wide", 600, 2, CodedBody(600, 2, Runs, true),
                                      FlagCompressed | FlagWideRowSizes));
    for (std::size_t i = 0; i < pig.bitmaps.size(); ++i) {
        pig.bitmaps[i].averageColor = static_cast<std::uint8_t>(0x40 + i);
    }
    return pig;
}

ResourceSet Loaded(const std::string& path) {
    ResourceSet set;
    EXPECT_TRUE(LoadPIG(set, path));
    return set;
}

Bytes HeaderBytes(const Bytes& file, std::size_t index) {
    const auto at = static_cast<std::ptrdiff_t>(12 + 18 * index);
    return Bytes(file.begin() + at, file.begin() + at + 14); // all but the offset
}

Bytes BodyOf(const ResourceSet& set, std::size_t index) {
    return TextureBody(set.PigFile(), set.DataAreaStart, set.TextureList[index]);
}

TEST(LaterGameResourceFile, LoadsWithItsTrueSizesAndSavesUnchangedByteForByte) {
    TempDir dir;
    const Bytes original = LaterPig().Build();
    WriteFile(dir.File("d2.pig"), original);
    ResourceSet set = Loaded(dir.File("d2.pig"));

    EXPECT_EQ(set.Layout, HeaderLayout::LaterGame);
    EXPECT_EQ(ResourceFileLine(set),
              "Current resource file: " + dir.File("d2.pig") + " (Descent 2, version 2)");
    EXPECT_TRUE(set.SoundList.empty());
    ASSERT_EQ(set.TextureList.size(), 5u);
    EXPECT_EQ(EntryTitle(set.TextureList[2]), "Bitmap mtrl01 (frame 2)");
    EXPECT_EQ(set.TextureList[3].Width, 320);
    EXPECT_EQ(set.TextureList[3].Height, 200);
    EXPECT_FALSE(set.TextureList[3].HighResolution());
    EXPECT_EQ(set.TextureList[4].Width, 600);
    EXPECT_TRUE(set.TextureList[4].WideRowSizes());

    const Dib wide = BuildTextureDIB(set.PigFile(), set.DataAreaStart, set.TextureList[4],
                                     testing::DistinctPalette(),
                                     [](const std::string& fault) { ADD_FAILURE() << fault; });
    EXPECT_EQ(testing::PicturePixels(wide), testing::PicturePixels(MakeDib(600, 2, Runs)));

    SavePIG(set, dir.File("out.pig"), nullptr);
    EXPECT_EQ(ReadFile(dir.File("out.pig")), original);
}

TEST(LaterGameResourceFile, AReplacementChangesOnlyItsOwnHeaderAndBody) {
    TempDir dir;
    const Bytes original = LaterPig().Build();
    WriteFile(dir.File("d2.pig"), original);
    ResourceSet before = Loaded(dir.File("d2.pig"));
    ResourceSet set = Loaded(dir.File("d2.pig"));

    // A 600 x 3 picture in place of a 16 x 16 frame: the size extension, 16-bit row sizes and a
    // new average colour; the frame byte and the name field stay.
    const Dib picture = MakeDib(600, 3, Runs);
    ReplaceTexture(set.TextureList[1], picture);
    SavePIG(set, dir.File("out.pig"), nullptr);
    const Bytes saved = ReadFile(dir.File("out.pig"));
    ResourceSet after = Loaded(dir.File("out.pig"));

    ASSERT_EQ(after.TextureList.size(), 5u);
    for (std::size_t i : {0u, 2u, 3u, 4u}) {
        EXPECT_EQ(HeaderBytes(saved, i), HeaderBytes(original, i)) << i;
        EXPECT_EQ(BodyOf(after, i), BodyOf(before, i)) << i;
    }
    const Bytes header = HeaderBytes(saved, 1);
    const Bytes originalHeader = HeaderBytes(original, 1);
    EXPECT_EQ(Bytes(header.begin(), header.begin() + 9),
              Bytes(originalHeader.begin(), originalHeader.begin() + 9));
    EXPECT_EQ(header[9], 600 % 256);
    EXPECT_EQ(header[10], 3);
    EXPECT_EQ(header[11], 0x02);
    EXPECT_EQ(header[12], FlagCompressed | FlagWideRowSizes);
    EXPECT_EQ(header[13], AverageColorOf(picture));
    EXPECT_EQ(BodyOf(after, 1), CodedBody(600, 3, Runs, true));

    // Saved again unchanged, the new file is what it was.
    SavePIG(after, dir.File("again.pig"), nullptr);
    EXPECT_EQ(ReadFile(dir.File("again.pig")), saved);
}

TEST(LaterGameResourceFile, AReplacementTooLargeForTheHeaderIsRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    WriteFile(dir.File("d2.pig"), LaterPig().Build());
    ResourceSet set = Loaded(dir.File("d2.pig"));
    ReplaceTexture(set.TextureList[0], MakeDib(4096, 1, [](int, int) { return 1; }));
    EXPECT_THROW(SavePIG(set, dir.File("out.pig"), nullptr), DataError);
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.pig")));
}

} // namespace
} // namespace quorvel
