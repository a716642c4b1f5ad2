// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/SavePIG.h"
#include "testkit/PigBuilder.h"
#include "testkit/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::Bitmap;
using testing::CompressedBody;
using testing::PatternBody;
using testing::PigBuilder;
using testing::ReadFile;
using testing::Sound;
using testing::TempDir;
using testing::WriteFile;

// 25 bitmaps (one compressed, one 320 wide) and 5 sounds, packed.
PigBuilder ManyEntries() {
    // Yields five sounds and 25 bitmaps laid out in order with no gaps, so the tests can compute
    // offsets by adding up body sizes.
    PigBuilder pig;
    for (int i = 0; i < 25; ++i) {
        pig.bitmaps.push_back(
            Bitmap("bmp" + std::to_string(i), 8, 4, PatternBody(32, std::uint8_t(i))));
    }
    // The one compressed entry: its body is 40 bytes instead of 32, which shifts each later bitmap
    // by 8.
    pig.bitmaps[3].flags = FlagCompressed | FlagTransparent;
    pig.bitmaps[3].body = CompressedBody(40, 3);
    // The width given is 64, but the body holds 640 bytes, which is 320 x 2: the wide marking, not
    // the width byte, tells the real width.
    pig.bitmaps[7] = Bitmap("cockpit", 64, 2, PatternBody(640, 7), 0, 0x80);
    for (int i = 0; i < 5; ++i) {
        // Lengths run from 100 to 104 and pattern seeds from 50 to 54, so a sound that ends up in
        // the wrong place or with the wrong length is noticed.
        pig.sounds.push_back(Sound("snd" + std::to_string(i),
                                   PatternBody(100 + std::size_t(i), std::uint8_t(50 + i))));
    }
    return pig;
}

// EXPECT_TRUE does not stop the caller: after a failed load the set is returned as it stands, and
// the checks that follow fail as well.
ResourceSet Loaded(const std::string& path) {
    ResourceSet set;
    EXPECT_TRUE(LoadPIG(set, path));
    return set;
}

TEST(SavePIG, PackedVersion10IsReproducedAndProgressIsReported) {
    TempDir dir;
    const std::vector<std::uint8_t> original = ManyEntries().Build();
    WriteFile(dir.File("in.pig"), original);
    ResourceSet set = Loaded(dir.File("in.pig"));

    std::vector<std::int32_t> progress;
    // 25 bitmaps and 5 sounds give 30.
    EXPECT_EQ(SaveMeterMaximum(set), 30);
    SavePIG(set, dir.File("out.pig"), [&](std::int32_t n) { progress.push_back(n); });

    EXPECT_EQ(ReadFile(dir.File("out.pig")), original);
    // The calls come at every tenth bitmap and then at 25, where the sounds begin. The maximum of
    // 30 is not reported.
    EXPECT_EQ(progress, (std::vector<std::int32_t>{0, 10, 20, 25}));
    // A save moves the set over to the new file: its path, its folder with a closing slash, and
    // the sizes in its records.
    EXPECT_EQ(set.MainPIG, dir.File("out.pig"));
    EXPECT_EQ(set.ResFileDir, dir.Path().string() + "/");
    EXPECT_EQ(set.TextureList[0].DataSize, 32);
    EXPECT_EQ(set.TextureList[3].DataSize, 40);
    EXPECT_EQ(set.TextureList[7].DataSize, 640);
    EXPECT_EQ(set.TextureList[7].Header.Frame, FrameWide);
    // Only the two files: no temporary file is left.
    EXPECT_EQ(dir.Entries().size(), 2u);
}

TEST(SavePIG, Version14KeepsItsLeadingBytesAndUnorderedBodiesArePacked) {
    TempDir dir;
    PigBuilder pig;
    pig.leading = PatternBody(10010, 9);
    // Bodies in the order sound, gap, b, gap, a.
    pig.bitmaps.push_back(Bitmap("a", 2, 2, {1, 2, 3, 4}));
    // The offsets count from the start of the data area. The sound takes 0 to 2, b takes 4 and 5,
    // a takes 10 to 13, so bytes 3 and 6 to 9 belong to no entry.
    pig.bitmaps.back().offset = 10;
    pig.bitmaps.push_back(Bitmap("b", 1, 2, {5, 6}));
    pig.bitmaps.back().offset = 4;
    pig.sounds.push_back(Sound("s", {7, 8, 9}));
    pig.sounds.back().offset = 0;
    // Bytes behind the last body, which no entry refers to. The comparison of the saved data area
    // below shows they are not carried over.
    pig.trailer = {0xAA, 0xBB};
    const std::vector<std::uint8_t> original = pig.Build();
    WriteFile(dir.File("in.pig"), original);
    ResourceSet set = Loaded(dir.File("in.pig"));

    SavePIG(set, dir.File("out.pig"), nullptr);

    const std::vector<std::uint8_t> saved = ReadFile(dir.File("out.pig"));
    // Must come before the comparison, which would read past the end of a shorter file.
    ASSERT_GE(saved.size(), 10010u);
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + 10010, saved.begin()));
    ResourceSet again = Loaded(dir.File("out.pig"));
    EXPECT_EQ(again.ResVersion, 1.4);
    // Bodies are written in list order, bitmaps before sounds, whatever their order in the source:
    // a takes 4 bytes, b takes 2, so they start at 0 and 4 and the sound at 6.
    EXPECT_EQ(again.TextureList[0].Header.Offset, 0);
    EXPECT_EQ(again.TextureList[1].Header.Offset, 4);
    EXPECT_EQ(again.SoundList[0].Header.Offset, 6);
    const std::size_t data = std::size_t(again.DataAreaStart);
    // The range runs to the end of the file, so a gap or trailer byte left over would fail here
    // too.
    EXPECT_EQ(std::vector<std::uint8_t>(saved.begin() + long(data), saved.end()),
              (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(set.TextureList[1].Header.Offset, 4); // the records point into the new file

    // Saved again, the packed file is copied whole, its leading bytes with it.
    SavePIG(again, dir.File("again.pig"), nullptr);
    EXPECT_EQ(ReadFile(dir.File("again.pig")), saved);
}

TEST(SavePIG, ReplacementsMoveTheLaterOffsets) {
    TempDir dir;
    WriteFile(dir.File("in.pig"), ManyEntries().Build());
    ResourceSet set = Loaded(dir.File("in.pig"));
    // Taken before the save, which rewrites the offsets in these same records.
    const std::int32_t oldSound2 = set.SoundList[2].Header.Offset;
    const std::int32_t oldBitmap6 = set.TextureList[6].Header.Offset;

    // Bitmap 5 (plain, 32 bytes) becomes a compressed body of 1,000 bytes (the most an 8 x 4
    // picture can take is 1,032).
    TTexture& texture = set.TextureList[5];
    texture.Header.Flags |= FlagCompressed;
    texture.ReplacementData = CompressedBody(1000, 77);
    // Sound 1 (101 bytes) becomes 20,000 bytes.
    TSound& sound = set.SoundList[1];
    // The header's length has to agree with the replacement; a save refuses a sound whose header
    // claims more bytes than the replacement holds.
    sound.Header.Length = sound.Header.DataLength = 20000;
    sound.ReplacementData = PatternBody(20000, 88);
    set.ResourcesChanged = true;
    // Copied now because a successful save clears ReplacementData.
    const std::vector<std::uint8_t> newBitmap = *texture.ReplacementData;
    const std::vector<std::uint8_t> newSound = *sound.ReplacementData;

    SavePIG(set, dir.File("out.pig"), nullptr);

    EXPECT_FALSE(set.ResourcesChanged);
    EXPECT_FALSE(texture.ReplacementData);
    EXPECT_FALSE(sound.ReplacementData);
    EXPECT_EQ(texture.DataSize, 1000);
    // Bitmap 5 grows by 1000 - 32 = 968 bytes, and everything behind it moves by that much.
    EXPECT_EQ(set.TextureList[6].Header.Offset, oldBitmap6 + 1000 - 32);
    // Sounds lie behind the bitmaps, so sound 2 moves by the 968 bytes of bitmap 5 and the 20000 -
    // 101 = 19899 of sound 1, 20867 in all.
    EXPECT_EQ(set.SoundList[2].Header.Offset, oldSound2 + 1000 - 32 + 20000 - 101);

    ResourceSet again = Loaded(dir.File("out.pig"));
    const std::vector<std::uint8_t> saved = ReadFile(dir.File("out.pig"));
    // Header offsets are relative to the data area, so its start is added to get a position in the
    // file.
    const auto bodyAt = [&](std::int32_t offset, std::size_t size) {
        const auto from = saved.begin() + long(again.DataAreaStart + offset);
        return std::vector<std::uint8_t>(from, from + long(size));
    };
    EXPECT_EQ(bodyAt(again.TextureList[5].Header.Offset, 1000), newBitmap);
    EXPECT_EQ(bodyAt(again.SoundList[1].Header.Offset, 20000), newSound);
    EXPECT_EQ(again.SoundList[1].Header.DataLength, 20000);
    EXPECT_EQ(again.TextureList[5].Header.Flags, FlagCompressed);
    // The last sound was not replaced: its 104 bytes, seed 50 + 4, must arrive unharmed behind
    // both moves.
    EXPECT_EQ(bodyAt(again.SoundList[4].Header.Offset, 104), PatternBody(104, 54));
}

// Unchanged bodies that lie back to back are copied as one range, cut where a body is shared
// with another entry, where one was replaced and around a body larger than a copy's pieces; the
// saved file is the same as one packed entry by entry. A replacement of the same size leaves the
// later bodies where their pages lay; one of another size moves them by part of a page.
TEST(SavePIG, BodiesCopiedAsRangesGiveTheSameBytes) {
    struct Case {
        const char* name;
        std::uint8_t flags;
        std::vector<std::uint8_t> replacement;
    };
    // A body of 301 bytes in place of 32 moves the later ones by 269.
    const Case cases[] = {{"same size", 0, PatternBody(32, 200)},
                          {"moved by part of a page", FlagCompressed, CompressedBody(301, 200)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PigBuilder source;
        for (int i = 0; i < 12; ++i) {
            source.bitmaps.push_back(
                Bitmap("bmp" + std::to_string(i), 8, 4, PatternBody(32, std::uint8_t(i))));
        }
        source.bitmaps[4].flags = FlagCompressed;
        source.bitmaps[4].body = CompressedBody(300, 4);
        // An empty body, one of 9 MiB and 3 bytes, and a short one behind it, which shows that the
        // copy goes on at the right place after the large body.
        source.sounds = {Sound("empty", {}), Sound("large", PatternBody((9 << 20) + 3, 60)),
                         Sound("small", PatternBody(77, 61))};
        // Bitmap 9 shares the body of bitmap 1 in the source, and so it does in the saved file:
        // the body is written once.
        source.bitmaps[9].body.clear();
        // Bitmap 0 takes bytes 0 to 31, so offset 32 is where bitmap 1 starts.
        source.bitmaps[9].offset = 32;
        // The builder lays out the expected file independently of the save. Offset 32 stays right
        // for bitmap 9, since the replaced bitmap 6 lies behind bitmap 1.
        PigBuilder expected = source;
        expected.bitmaps[6].flags = c.flags;
        expected.bitmaps[6].body = c.replacement;

        TempDir dir;
        WriteFile(dir.File("in.pig"), source.Build());
        ResourceSet set = Loaded(dir.File("in.pig"));
        set.TextureList[6].Header.Flags = c.flags;
        set.TextureList[6].ReplacementData = c.replacement;
        set.ResourcesChanged = true;
        std::vector<std::int32_t> progress;
        SavePIG(set, dir.File("out.pig"), [&](std::int32_t n) { progress.push_back(n); });

        EXPECT_EQ(ReadFile(dir.File("out.pig")), expected.Build());
        // With 12 bitmaps the calls come at 0 and 10, then at 12 for the start of the sounds.
        EXPECT_EQ(progress, (std::vector<std::int32_t>{0, 10, 12}));
    }
}

TEST(SavePIG, HeadersReadBackAsTheirRecords) {
    TempDir dir;
    WriteFile(dir.File("in.pig"), ManyEntries().Build());
    ResourceSet set = Loaded(dir.File("in.pig"));
    // The 320-wide picture becomes 64 x 64; a 16 x 4 picture becomes 320 x 200.
    TTexture& wasWide = set.TextureList[7];
    // Only the record's Width and Height are set; the save has to derive the header's width byte
    // and frame from them.
    wasWide.Width = 64;
    wasWide.Height = 64;
    wasWide.ReplacementData = PatternBody(64 * 64, 1);
    TTexture& nowWide = set.TextureList[8];
    nowWide.Width = 320;
    nowWide.Height = 200;
    nowWide.ReplacementData = PatternBody(320 * 200, 2);

    SavePIG(set, dir.File("out.pig"), nullptr);

    ResourceSet again = Loaded(dir.File("out.pig"));
    // The wide marking must be gone, or the picture would load as 320 wide again.
    EXPECT_EQ(again.TextureList[7].Header.Frame, 0);
    EXPECT_EQ(again.TextureList[7].Width, 64);
    EXPECT_EQ(again.TextureList[7].Height, 64);
    EXPECT_EQ(again.TextureList[8].Header.Frame, FrameWide);
    // 320 does not fit into one byte, so the header holds a fixed width byte together with the
    // wide frame value.
    EXPECT_EQ(again.TextureList[8].Header.WidthByte, WideWidthByte);
    EXPECT_EQ(again.TextureList[8].Width, 320);
    EXPECT_EQ(again.TextureList[8].Height, 200);
    // Bitmaps 0 to 6 take 7 x 32 bytes plus 8 for the compressed one, 232 in all; with 4096 and
    // 64000 for the two new pictures, bitmap 9 starts at 68328.
    EXPECT_EQ(again.TextureList[9].Header.Offset, 7 * 32 + 40 - 32 + 64 * 64 + 320 * 200);
}

// Source and target are one file here: the unchanged bodies still have to be read from it while
// the new version is made.
TEST(SavePIG, OverTheLoadedFile) {
    TempDir dir;
    const std::string path = dir.File("game.pig");
    WriteFile(path, ManyEntries().Build());
    ResourceSet set = Loaded(path);
    // The same length as before, 100 bytes, so the sound's header can stay as it is.
    set.SoundList[0].ReplacementData = PatternBody(100, 99);
    set.ResourcesChanged = true;

    SavePIG(set, path, nullptr);

    EXPECT_EQ(set.MainPIG, path);
    EXPECT_EQ(ResourceFileLine(set), "Current resource file: " + path + " (version 1.0)");
    ResourceSet again = Loaded(path);
    const std::vector<std::uint8_t> saved = ReadFile(path);
    const auto from = saved.begin() + long(again.DataAreaStart + again.SoundList[0].Header.Offset);
    EXPECT_EQ(std::vector<std::uint8_t>(from, from + 100), PatternBody(100, 99));
    // Only game.pig itself remains in the folder.
    EXPECT_EQ(dir.Entries().size(), 1u);
}

TEST(SavePIG, ReplacesTheTargetOfALinkAndKeepsItsPermissions) {
    TempDir dir;
    namespace fs = std::filesystem;
    WriteFile(dir.File("in.pig"), ManyEntries().Build());
    WriteFile(dir.File("target.pig"), {'o', 'l', 'd'});
    fs::permissions(dir.File("target.pig"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The link's target is a relative name, which is resolved from the link's own folder.
    fs::create_symlink("target.pig", dir.File("link.pig"));
    ResourceSet set = Loaded(dir.File("in.pig"));

    SavePIG(set, dir.File("link.pig"), nullptr);

    // Renaming a new file onto the link's path would put a plain file in the link's place; the
    // save has to follow the link first.
    EXPECT_TRUE(fs::is_symlink(dir.File("link.pig")));
    // The source is packed and unchanged, so the copy equals it byte for byte.
    EXPECT_EQ(ReadFile(dir.File("target.pig")), ReadFile(dir.File("in.pig")));
    EXPECT_EQ(fs::status(dir.File("target.pig")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The set keeps the path the user chose, not the one the link leads to.
    EXPECT_EQ(set.MainPIG, dir.File("link.pig"));
}

} // namespace
} // namespace quorvel
