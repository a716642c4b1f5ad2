// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DataError.h"
#include "editor/core/BodyAccess.h"
#include "editor/core/SavePIG.h"
#include "testkit/RealPigs.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::FreeVersionPig;
using testing::HighResolutionPig;
using testing::PatternBody;
using testing::PigBuilder;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Loads, compares and saves generated PIG files that imitate real ones, to show that bodies are
// read at their stored size and that a save keeps what was not replaced. Each test writes a
// PigBuilder result to a temporary directory and loads it into a ResourceSet, which holds headers
// while the bodies stay in the file. SavePIG therefore reads the unreplaced bodies from the loaded
// file, which must still be there and complete when the save runs. StoredEntries reduces a file to
// comparable headers and bodies, so two files can be checked entry by entry.
ResourceSet Loaded(const std::string& path) {
    ResourceSet set;
    // EXPECT is used because gtest's ASSERT macros return without a value, which does not compile
    // in a function returning a set. After a failed load the caller goes on with whatever the set
    // holds.
    EXPECT_TRUE(LoadPIG(set, path));
    return set;
}

// Every entry of a file: its header without the Offset, and its stored body.
struct StoredEntry {
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> body;
    // Lets whole vectors of entries be compared with ==, header and body together.
    friend bool operator==(const StoredEntry&, const StoredEntry&) = default;
};

// Lists the textures first and then the sounds, each in file order, so index 3 here is also
// TextureList[3].
std::vector<StoredEntry> StoredEntries(const std::string& path) {
    const ResourceSet set = Loaded(path);
    BinaryFile file = BinaryFile::OpenRead(path);
    std::vector<StoredEntry> entries;
    for (const TTexture& texture : set.TextureList) {
        BitmapHeader header = texture.Header;
        // A replacement of another size moves the bodies behind it, so offsets may differ between
        // two files whose entries are otherwise equal.
        header.Offset = 0;
        const auto bytes = header.Encode();
        entries.push_back(
            {{bytes.begin(), bytes.end()}, TextureBody(file, set.DataAreaStart, texture)});
    }
    for (const TSound& sound : set.SoundList) {
        SoundHeader header = sound.Header;
        header.Offset = 0;
        const auto bytes = header.Encode();
        entries.push_back(
            {{bytes.begin(), bytes.end()}, SoundBody(file, set.DataAreaStart, sound)});
    }
    return entries;
}

TEST(RealFiles, EntriesAreReadAtTheirTrueSizes) {
    TempDir dir;
    WriteFile(dir.File("free.pig"), FreeVersionPig().Build());
    WriteFile(dir.File("hires.pig"), HighResolutionPig().Build());

    const ResourceSet free = Loaded(dir.File("free.pig"));
    EXPECT_TRUE(free.SoundList[0].Packed());
    EXPECT_EQ(free.SoundList[0].Header.Length, 1001);
    // A packed sound stores half its Length in bytes, rounded up: 1001 gives 501. Reading 1001
    // bytes would run on into the next body.
    EXPECT_EQ(free.SoundList[0].Header.StoredSize(), 501);
    EXPECT_TRUE(free.SoundList[1].Packed());
    EXPECT_FALSE(free.SoundList[2].Packed());
    BinaryFile file = BinaryFile::OpenRead(dir.File("free.pig"));
    EXPECT_EQ(SoundBody(file, free.DataAreaStart, free.SoundList[0]), PatternBody(501, 3));
    EXPECT_EQ(SoundBody(file, free.DataAreaStart, free.SoundList[2]), PatternBody(50, 5));

    const ResourceSet hires = Loaded(dir.File("hires.pig"));
    struct Size {
        std::uint16_t width, height;
        bool highResolution;
    };
    // In the order of the fixture's bitmaps; a 320-wide picture is not high resolution, even at a
    // height of 1 or 2.
    const Size sizes[] = {
        {640, 112, true}, {640, 480, true}, {320, 2, false}, {3, 2, false}, {320, 1, false}};
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        const TTexture& texture = hires.TextureList[i];
        EXPECT_EQ(texture.Width, sizes[i].width) << texture.EntryName;
        EXPECT_EQ(texture.Height, sizes[i].height) << texture.EntryName;
        EXPECT_EQ(texture.HighResolution(), sizes[i].highResolution) << texture.EntryName;
    }
}

TEST(RealFiles, ASaveWithoutReplacementsGivesTheSameBytes) {
    for (const PigBuilder& pig : {FreeVersionPig(), HighResolutionPig()}) {
        TempDir dir;
        const std::vector<std::uint8_t> original = pig.Build();
        WriteFile(dir.File("in.pig"), original);
        ResourceSet set = Loaded(dir.File("in.pig"));

        SavePIG(set, dir.File("out.pig"), nullptr);

        // Compares the complete files, so header order, offsets and any bytes between the parts
        // must come out the same too.
        EXPECT_EQ(ReadFile(dir.File("out.pig")), original);
        EXPECT_EQ(set.TextureList[0].DataSize, std::int32_t(pig.bitmaps[0].body.size()));
    }
}

TEST(RealFiles, AReplacementChangesThatEntryOnly) {
    TempDir dir;
    WriteFile(dir.File("in.pig"), HighResolutionPig().Build());
    const std::vector<StoredEntry> before = StoredEntries(dir.File("in.pig"));
    ResourceSet set = Loaded(dir.File("in.pig"));
    // "odd" (3 x 2, frame byte 0xC7, flags 0xF4) becomes a plain 4 x 2 picture.
    TTexture& odd = set.TextureList[3];
    // The width is set by hand together with the body, since this test works on the set directly:
    // 4 x 2 pixels make the 8 bytes of the new body.
    odd.Width = 4;
    odd.ReplacementData = PatternBody(8, 12);

    SavePIG(set, dir.File("out.pig"), nullptr);

    std::vector<StoredEntry> after = StoredEntries(dir.File("out.pig"));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[3].body, PatternBody(8, 12));
    EXPECT_EQ(after[3].header[9], 4);    // the width byte describes the replacement
    EXPECT_EQ(after[3].header[8], 0xC7); // the rest stays
    EXPECT_EQ(after[3].header[11], 0xF4);
    EXPECT_EQ(after[3].header[12], 0x99);
    // Entry 3 was checked byte by byte above. Putting the old one back lets a single comparison
    // cover the others, their order included.
    after[3] = before[3];
    EXPECT_EQ(after, before);
}

TEST(RealFiles, ABodyCutShortIsNamedAndNothingIsWritten) {
    TempDir dir;
    // The file ends 100 bytes into the 640 x 480 picture's row table.
    std::vector<std::uint8_t> bytes = HighResolutionPig().Build();
    // The uncut file is loaded first to learn where the body of entry 1 starts. The cut version
    // then replaces it under the same name, so the set has to be loaded again.
    const ResourceSet whole = [&] {
        WriteFile(dir.File("in.pig"), bytes);
        return Loaded(dir.File("in.pig"));
    }();
    bytes.resize(std::size_t(whole.DataAreaStart + whole.TextureList[1].Header.Offset + 100));
    WriteFile(dir.File("in.pig"), bytes);
    ResourceSet set = Loaded(dir.File("in.pig"));
    // Loading still succeeds, as the headers are intact. 224 is 480 - 256: the full height is
    // known only when the row table can be read.
    EXPECT_EQ(set.TextureList[1].Height, 224); // its table cannot be seen

    try {
        SavePIG(set, dir.File("out.pig"), nullptr);
        ADD_FAILURE() << "the save succeeded";
    } catch (const DataError& error) {
        // The error carries the path of the file being read, not of the one being written, and its
        // text names the bitmap.
        EXPECT_EQ(error.Path(), dir.File("in.pig"));
        EXPECT_STREQ(error.what(), "Bitmap credits: Read beyond end of file");
    }
    // Neither out.pig nor a temporary file may remain after the failed save.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"in.pig"});
}

} // namespace
} // namespace quorvel
