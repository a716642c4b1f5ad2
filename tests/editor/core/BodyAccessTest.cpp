// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/BodyAccess.h"

#include "common/DataError.h"
#include "testkit/PigBuilder.h"
#include "testkit/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::Bitmap;
using testing::CompressedBody;
using testing::PatternBody;
using testing::PigBuilder;
using testing::Sound;
using testing::TempDir;
using testing::WriteFile;

// Covers both sources of a body, for each of the two ways a bitmap's size is found and for sounds.
// The first three checks run without replacements and so must read the file; the later ones set a
// replacement on the same records and keep the same file open.
TEST(BodyAccess, BodiesComeFromTheReplacementOrTheFile) {
    TempDir dir;
    PigBuilder pig;
    // A plain bitmap's body is width times height, here 4 * 2 = 8 bytes. The compressed one has
    // the same picture size but a 12-byte body, so a reader that used the picture size for it
    // would return too little.
    pig.bitmaps.push_back(Bitmap("plain", 4, 2, PatternBody(8, 1)));
    pig.bitmaps.push_back(Bitmap("packed", 4, 2, CompressedBody(12, 2), FlagCompressed));
    pig.sounds.push_back(Sound("snd", PatternBody(5, 3)));
    WriteFile(dir.File("in.pig"), pig.Build());
    ResourceSet set;
    ASSERT_TRUE(LoadPIG(set, dir.File("in.pig")));
    BinaryFile file = BinaryFile::OpenRead(dir.File("in.pig"));

    EXPECT_EQ(TextureBody(file, set.DataAreaStart, set.TextureList[0]), PatternBody(8, 1));
    EXPECT_EQ(TextureBody(file, set.DataAreaStart, set.TextureList[1]), CompressedBody(12, 2));
    EXPECT_EQ(SoundBody(file, set.DataAreaStart, set.SoundList[0]), PatternBody(5, 3));

    // A replacement is read whatever the file holds; only its first body-size bytes count.
    set.TextureList[1].ReplacementData = CompressedBody(7, 9);
    // The replacement's own size word gives 7, although the load kept 12 for the file's body. The
    // extra byte makes the vector 8 long and must not come back.
    set.TextureList[1].ReplacementData->push_back(0xAB);
    EXPECT_EQ(TextureBody(file, set.DataAreaStart, set.TextureList[1]), CompressedBody(7, 9));
    // Header.Length is still 5, so the sixth byte is left out: a sound has its size from its
    // header, not from the replacement's length.
    set.SoundList[0].ReplacementData = std::vector<std::uint8_t>{9, 9, 9, 9, 9, 9};
    EXPECT_EQ(SoundBody(file, set.DataAreaStart, set.SoundList[0]),
              (std::vector<std::uint8_t>{9, 9, 9, 9, 9}));
}

// A compressed body is read by the size the load kept for it, unless its word says otherwise
// now (the file changed since): then the word holds, as it did before the load kept sizes.
TEST(BodyAccess, ACompressedBodyIsReadByItsWordWhateverTheLoadKept) {
    TempDir dir;
    PigBuilder pig;
    pig.bitmaps.push_back(Bitmap("packed", 4, 2, CompressedBody(12, 2), FlagCompressed));
    // This body gives the file bytes behind the packed one. A read of 16 bytes from the packed
    // body's start then stays inside the file, so a wrong size would show as wrong bytes and not
    // as an error.
    pig.bitmaps.push_back(Bitmap("after", 4, 2, PatternBody(8, 5)));
    WriteFile(dir.File("in.pig"), pig.Build());
    ResourceSet set;
    ASSERT_TRUE(LoadPIG(set, dir.File("in.pig")));
    BinaryFile file = BinaryFile::OpenRead(dir.File("in.pig"));
    TTexture& packed = set.TextureList[0];
    ASSERT_EQ(packed.DataSize, 12);
    // Larger than the body and filled with a marker, so that a result covering the whole buffer
    // would fail the comparison.
    std::vector<std::uint8_t> buffer(100, 0xCD);
    // The right size, one that reaches 4 bytes into the next body, one that is too short, and none
    // at all: each must give the same 12 bytes.
    for (const std::int32_t kept : {12, 16, 7, 0}) {
        packed.DataSize = kept;
        EXPECT_EQ(TextureBody(file, set.DataAreaStart, packed), CompressedBody(12, 2)) << kept;
        const std::span<const std::uint8_t> read =
            TextureBodyIn(file, set.DataAreaStart, packed, buffer);
        // A span has no equality operator; ranges::equal compares the lengths as well as the
        // bytes.
        EXPECT_TRUE(std::ranges::equal(read, CompressedBody(12, 2))) << kept;
    }
}

// Each case changes a copy of a loaded record, so the set stays as loaded and a fault comes from
// the changed field alone. The limit is the end of the file, not the start of the next entry: a
// bitmap may reach into the sound behind it.
TEST(BodyAccess, BodiesOutsideTheFileAreErrors) {
    TempDir dir;
    PigBuilder pig;
    pig.bitmaps.push_back(Bitmap("plain", 4, 2, PatternBody(8, 1)));
    pig.sounds.push_back(Sound("snd", PatternBody(5, 3)));
    WriteFile(dir.File("in.pig"), pig.Build());
    ResourceSet set;
    ASSERT_TRUE(LoadPIG(set, dir.File("in.pig")));
    BinaryFile file = BinaryFile::OpenRead(dir.File("in.pig"));

    TTexture tall = set.TextureList[0];
    tall.Height = 3; // 12 bytes from offset 0, the file's data area holds 13
    EXPECT_NO_THROW(TextureBody(file, set.DataAreaStart, tall));
    // 4 * 4 = 16 bytes, 3 more than the data area's 8 + 5.
    tall.Height = 4;
    EXPECT_THROW(TextureBody(file, set.DataAreaStart, tall), DataError);
    TTexture before = set.TextureList[0];
    before.Header.Offset = -1000;
    EXPECT_THROW(TextureBody(file, set.DataAreaStart, before), DataError);
    TSound longer = set.SoundList[0];
    // The sound starts at 8 and its 5 bytes end exactly at 13, so one byte more is already
    // outside.
    longer.Header.Length = 6;
    EXPECT_THROW(SoundBody(file, set.DataAreaStart, longer), DataError);
    // A negative length must be refused as such; turned into an unsigned size it would be huge.
    longer.Header.Length = -1;
    EXPECT_THROW(SoundBody(file, set.DataAreaStart, longer), DataError);
}

// The fault is the file's: its path comes with the text, which names the entry.
TEST(BodyAccess, ABodyOutsideTheFileNamesTheEntryAndTheFile) {
    TempDir dir;
    PigBuilder pig;
    pig.bitmaps.push_back(Bitmap("plain", 4, 2, PatternBody(8, 1)));
    WriteFile(dir.File("in.pig"), pig.Build());
    ResourceSet set;
    ASSERT_TRUE(LoadPIG(set, dir.File("in.pig")));
    BinaryFile file = BinaryFile::OpenRead(dir.File("in.pig"));
    TTexture tall = set.TextureList[0];
    tall.Height = 4;
    // Caught by hand because EXPECT_THROW checks only the type, while the text, the path and the
    // source mark are checked here too.
    try {
        TextureBody(file, set.DataAreaStart, tall);
        // Without this a call that throws nothing would pass the test unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const DataError& error) {
        // The text names the entry but not the file; the path travels separately, for whoever
        // shows the error to put in front.
        EXPECT_STREQ(error.what(), "Bitmap plain: Read beyond end of file");
        EXPECT_EQ(error.Path(), dir.File("in.pig"));
        EXPECT_FALSE(error.InSourceFile()) << "only a save marks its source";
    }
}

} // namespace
} // namespace quorvel
