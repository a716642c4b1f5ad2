// SPDX-License-Identifier: GPL-3.0-or-later
// The game data file's tables walked from its bytes, and its version 2 sound area read and
// written.

#include "formats/ham/GameData.h"

#include "formats/ham/SoundArea.h"
#include "testkit/AppendBytes.h"
#include "testkit/HamBuilder.h"
#include "testkit/PigBuilder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::HamBuilder;
using testing::PatternBody;

// The faults expected further down depend on these values: three textures and a first animation
// clip of three frames fix the byte positions that get patched, and the third polygon model is the
// one reported as model 2. Change them together.
HamBuilder SomeTables(std::int32_t version) {
    HamBuilder ham;
    ham.version = version;
    ham.textures = {5, 0, 7};
    // An empty clip next to a filled one checks that a frame count of zero is read as a clip
    // without frames and does not disturb the tables behind it.
    ham.animationClips = {{20, 21, 22}, {}};
    ham.effectClips = {{30, 31}};
    ham.doorClips = {{2, 0}};
    ham.modelDataSizes = {5, 0, 17};
    ham.gauges = {40, 41};
    ham.highResGauges = {42, 43};
    ham.objectBitmaps = {50};
    ham.cockpits = {60, 61, 62};
    ham.soundArea = {{"laser", PatternBody(9, 1)}, {"boom", PatternBody(4, 2)}};
    return ham;
}

// Takes any parsed type, so the same helper serves the tables and the sounds. The text is empty
// when the read succeeded.
std::string FaultOf(const auto& parsed) {
    return parsed ? std::string() : parsed.Fault()->Text;
}

TEST(GameData, WalksEveryTableOfBothVersions) {
    // The same tables are laid out in both versions, so a difference in how a version is walked
    // shows up as a wrong table, often one behind the place where the walk went astray.
    for (const std::int32_t version : {2, 3}) {
        const HamBuilder ham = SomeTables(version);
        const Bytes bytes = ham.Bytes();
        const Parsed<GameDataTables> tables = ReadGameDataTables(bytes);
        ASSERT_TRUE(tables) << FaultOf(tables);
        EXPECT_EQ(tables->Version, version);
        EXPECT_EQ(tables->Textures, ham.textures);
        EXPECT_EQ(tables->AnimationClips, ham.animationClips);
        EXPECT_EQ(tables->EffectClips, ham.effectClips);
        EXPECT_EQ(tables->DoorClipTextures, ham.doorClips);
        EXPECT_EQ(tables->Gauges, ham.gauges);
        EXPECT_EQ(tables->HighResGauges, ham.highResGauges);
        EXPECT_EQ(tables->ObjectBitmaps, ham.objectBitmaps);
        EXPECT_EQ(tables->Cockpits, ham.cockpits);
        // A version 2 file may hold further bytes between its last table and the sound area. The
        // walk therefore ends before the sound area's offset by the size of those bytes.
        if (version == 2) {
            EXPECT_EQ(tables->SoundAreaOffset, std::int32_t(ham.SoundAreaOffset()));
            EXPECT_EQ(tables->TablesEnd, ham.SoundAreaOffset() - ham.further.size());
        } else {
            // Version 3 has no sound area, so no offset is reported and the tables must use up the
            // file to its last byte.
            EXPECT_FALSE(tables->SoundAreaOffset);
            EXPECT_EQ(tables->TablesEnd, bytes.size());
        }
    }
}

TEST(GameData, RefusesWhatDoesNotHoldTogetherNamingTheTable) {
    HamBuilder manyFrames = SomeTables(2);
    Bytes tooManyFrames = manyFrames.Bytes();
    // The first animation clip's frame count: behind the header (12), the texture table (4 + 3 x
    // 22), the sound table (4 + 3 x 2) and the clip count (4).
    testing::StoreU32(tooManyFrames, 12 + 4 + 66 + 4 + 6 + 4 + 4, 31);
    HamBuilder pastSounds = SomeTables(2);
    Bytes runsPast = pastSounds.Bytes();
    // Byte 8 of a version 2 header holds the sound area's offset. 100 lies inside the file but
    // within the animation clips, so the conflict appears once the tables have been walked past
    // it.
    testing::StoreU32(runsPast, 8, 100);
    Bytes cut = SomeTables(3).Bytes();
    // The single reactor entry of 200 bytes ends the file, so taking off 150 leaves the 50 bytes
    // that the fault names.
    cut.resize(cut.size() - 150); // inside the reactors
    HamBuilder negativeModel = SomeTables(3);
    // A negative size must be refused by itself; taken as an unsigned length or added to the
    // position, it would lead the walk astray.
    negativeModel.claimedModelDataSizes = {5, 0, -4};
    HamBuilder hugeModel = SomeTables(3);
    // 1 << 30 is a valid positive size, so it passes the sign check and has to fail against the
    // bytes that are left.
    hugeModel.claimedModelDataSizes = {5, 0, 1 << 30};
    Bytes wrongTag = SomeTables(2).Bytes();
    wrongTag[3] = '?';
    Bytes version4 = SomeTables(3).Bytes();
    testing::StoreU32(version4, 4, 4);
    Bytes outside = SomeTables(2).Bytes();
    // 1 << 20 is 1048576, far beyond the end of the file, unlike the 100 above, which lies inside
    // it.
    testing::StoreU32(outside, 8, 1 << 20);
    struct Case {
        const char* what;
        Bytes bytes;
        std::string fault;
    };
    // Each damaged file has one thing wrong, and the full text is compared, so the table's name,
    // the entry's index and the numbers are all part of what is checked. Indices count from 0
    // here.
    const Case cases[] = {
        {"another signature", wrongTag, "Not a game data file (it does not start with \"HAM!\")"},
        {"another version", version4,
         "The game data file has version 4; versions 2 and 3 are read"},
        {"sound area outside", outside,
         "The game data file's sound area offset 1048576 lies outside the file"},
        {"too many frames", tooManyFrames,
         "The game data file's animation clip 0 has 31 frames; its record holds 0 to 30"},
        {"tables past the sound area", runsPast,
         "The game data file's tables run to byte " +
             std::to_string(pastSounds.SoundAreaOffset() - pastSounds.further.size()) +
             ", past its sound area at 100"},
        {"cut in the reactors", cut,
         "The game data file's reactor table declares 1 entries of 200 bytes; 50 bytes are left"},
        {"negative model size", negativeModel.Bytes(),
         "The game data file's polygon model 2 has a data size of -4"},
        {"no count", Bytes{'H', 'A', 'M', '!', 3, 0, 0, 0},
         "The game data file ends before the count of its texture table"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FaultOf(ReadGameDataTables(c.bytes)), c.fault) << c.what;
    }
    // Compared up to the comma, since the number of bytes left depends on how the builder lays out
    // the rest of the file.
    EXPECT_TRUE(FaultOf(ReadGameDataTables(hugeModel.Bytes()))
                    .starts_with("The game data file ends inside its polygon model data "
                                 "(1073741824 bytes, "));
}

TEST(GameDataSounds, ReadsTheSoundAreaAndRewritesOnlyIt) {
    const HamBuilder ham = SomeTables(2);
    const Bytes bytes = ham.Bytes();
    const Parsed<GameDataTables> tables = ReadGameDataTables(bytes);
    ASSERT_TRUE(tables) << FaultOf(tables);
    // The sounds are found through the tables read before, so both arguments must belong to the
    // same file.
    Parsed<std::vector<StoredSound>> sounds = ReadGameDataSounds(bytes, *tables);
    ASSERT_TRUE(sounds) << FaultOf(sounds);
    ASSERT_EQ(sounds->size(), 2u);
    EXPECT_EQ(EntryNameOf((*sounds)[1].Header.Name), "boom");
    EXPECT_EQ((*sounds)[1].Body, PatternBody(4, 2));
    EXPECT_EQ(EncodeGameDataSounds(bytes, *tables, *sounds), bytes);

    // A longer first sound moves the second one's body, nothing before the sound area.
    (*sounds)[0].Body = PatternBody(20, 3);
    (*sounds)[0].Header.Length = (*sounds)[0].Header.DataLength = 20;
    // The first body grows from 9 to 20 bytes, which pushes the second one 11 bytes further back.
    // The original bytes are passed again because what lies before the sound area is taken over
    // from them.
    const Bytes changed = EncodeGameDataSounds(bytes, *tables, *sounds);
    const std::size_t area = ham.SoundAreaOffset();
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + std::ptrdiff_t(area), changed.begin()));
    HamBuilder expected = ham;
    expected.soundArea[0].body = PatternBody(20, 3);
    // Comparing with a file built afresh also covers the new lengths and offsets in the sound
    // headers, which the comparison of the front part cannot see.
    EXPECT_EQ(changed, expected.Bytes());

    const Parsed<GameDataTables> version3 = ReadGameDataTables(SomeTables(3).Bytes());
    ASSERT_TRUE(version3);
    // Tables of version 3 carry no sound area offset, so the reader has to answer with a fault and
    // not with an empty list, which would look like a file without sounds.
    EXPECT_EQ(FaultOf(ReadGameDataSounds(SomeTables(3).Bytes(), *version3)),
              "The game data file has version 3, which keeps no sounds: they are in the sound "
              "files");
}

} // namespace
} // namespace quorvel
