// SPDX-License-Identifier: GPL-3.0-or-later
// The later game's sounds alone, opened as a set: a sound file at its own rate and a data file's
// sound area, saved unchanged byte for byte and with a replacement that moves nothing before the
// sound area.

#include "editor/core/sounds/SoundCollection.h"

#include "common/DataError.h"
#include "editor/core/BodyAccess.h"
#include "editor/core/SavePIG.h"
#include "editor/core/sounds/SoundRecord.h"
#include "editor/core/sounds/SoundRow.h"
#include "formats/wav/SoundWav.h"
#include "testkit/DsndBuilder.h"
#include "testkit/HamBuilder.h"
#include "testkit/PigBuilder.h"
#include "testkit/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::PatternBody;
using testing::ReadFile;
using testing::SoundFileBytes;
using testing::TempDir;
using testing::WriteFile;
using Bytes = std::vector<std::uint8_t>;

// Checks that sound collections open, save and are refused as they should be, by writing a built
// file, opening it and comparing what SavePIG writes with freshly built bytes. Opened records a
// failure and returns an empty set when the file is no collection, so the number of sounds has to
// be asserted before the list is indexed. SavePIG leaves the set attached to the file it wrote,
// and later reads and saves in a test start from there.
ResourceSet Opened(const std::string& path) {
    std::optional<ResourceSet> set = OpenSoundCollection(path);
    EXPECT_TRUE(set);
    return set ? std::move(*set) : ResourceSet{};
}

TEST(SoundCollection, ASoundFileAtItsRateSavedUnchangedAndWithAReplacement) {
    const TempDir dir;
    const Bytes file =
        SoundFileBytes({{"laser", PatternBody(30, 1)}, {"voice1", PatternBody(9, 2)}});
    for (const char* name : {"descent2.s11", "DESCENT2.S22"}) {
        SCOPED_TRACE(name);
        WriteFile(dir.File(name), file);
        ResourceSet set = Opened(dir.File(name));
        // SoundFileRate sees only the name, and the same bytes are written under both, so the
        // file's content does not decide the rate. The second name checks capital letters.
        const std::int32_t rate = SoundFileRate(name);
        ASSERT_EQ(set.SoundList.size(), 2u);
        EXPECT_EQ(set.SoundList[1].EntryName, "voice1");
        EXPECT_EQ(set.SoundList[1].Rate, rate);
        EXPECT_EQ(SoundHolderText(set), std::string("Descent 2 sound file, ") +
                                            (rate == 22050 ? "22,050" : "11,025") + " Hz");
        // Its WAV image says the file's rate and holds the stored samples.
        const Bytes wav = BuildSoundWAV(set.PigFile(), set.DataAreaStart, set.SoundList[1]);
        const auto header = EightBitMonoWAVHeader(9, rate);
        EXPECT_TRUE(std::equal(header.begin(), header.end(), wav.begin()));
        // The samples follow the 44 header bytes. The range stops at 53, not at the end, because
        // an odd count of 9 is followed by a pad byte.
        EXPECT_EQ(Bytes(wav.begin() + 44, wav.begin() + 53), PatternBody(9, 2));

        SavePIG(set, dir.File("same"), {});
        EXPECT_EQ(ReadFile(dir.File("same")), file);

        // The body shrinks from 30 to 5 bytes, so "voice1" behind it moves and needs a new offset.
        ReplaceSound(set.SoundList[0], PatternBody(5, 7));
        SavePIG(set, dir.File("replaced"), {});
        EXPECT_EQ(ReadFile(dir.File("replaced")),
                  SoundFileBytes({{"laser", PatternBody(5, 7)}, {"voice1", PatternBody(9, 2)}}));
        // The records point into the new file.
        EXPECT_FALSE(set.SoundList[0].ReplacementData);
        EXPECT_EQ(SoundBody(set.PigFile(), set.DataAreaStart, set.SoundList[1]), PatternBody(9, 2));
        EXPECT_EQ(set.MainPIG, dir.File("replaced"));
    }
    // Length over rate: 22,050 samples at 22,050 a second last 1.00 second.
    EXPECT_EQ(SoundLengthText(22050, 22050), "  1.00");
}

TEST(SoundCollection, ADataFilesSoundAreaIsRewrittenBehindItsUntouchedTables) {
    testing::HamBuilder ham;
    ham.textures = {1, 2};
    ham.soundArea = {{"laser", PatternBody(12, 1)}, {"boom", PatternBody(4, 2)}};
    const TempDir dir;
    WriteFile(dir.File("d2demo.ham"), ham.Bytes());
    ResourceSet set = Opened(dir.File("d2demo.ham"));
    ASSERT_EQ(set.SoundList.size(), 2u);
    EXPECT_EQ(set.SoundList[0].Rate, 11025);
    EXPECT_EQ(SoundBody(set.PigFile(), set.DataAreaStart, set.SoundList[1]), PatternBody(4, 2));

    SavePIG(set, dir.File("same.ham"), {});
    EXPECT_EQ(ReadFile(dir.File("same.ham")), ham.Bytes());

    // Growing from 12 to 40 bytes pushes "boom" back by 28, which only the sound area may show.
    ReplaceSound(set.SoundList[0], PatternBody(40, 3));
    SavePIG(set, dir.File("new.ham"), {});
    // A copy of the builder with one body changed gives the expected file, so a difference
    // anywhere else fails the comparison.
    testing::HamBuilder expected = ham;
    expected.soundArea[0].body = PatternBody(40, 3);
    // The bytes before the sound area, its offset at byte 8 among them, are as they were.
    EXPECT_EQ(ReadFile(dir.File("new.ham")), expected.Bytes());
    EXPECT_EQ(expected.SoundAreaOffset(), ham.SoundAreaOffset());
    // Opening the file again takes the length from the saved record, not from the set in memory.
    EXPECT_EQ(Opened(dir.File("new.ham")).SoundList[0].Header.Length, 40);
}

TEST(SoundCollection, FilesThatDoNotHoldTogetherAreRefusedWithTheirReason) {
    const TempDir dir;
    Bytes cut = SoundFileBytes({{"laser", PatternBody(30, 1)}});
    // One byte less leaves 29 bytes for a body of 30, the numbers named in the message.
    cut.resize(cut.size() - 1);
    WriteFile(dir.File("cut.s11"), cut);
    testing::HamBuilder fullGame;
    fullGame.version = 3;
    WriteFile(dir.File("descent2.ham"), fullGame.Bytes());
    struct Case {
        std::string file;
        std::string fault;
    };
    const Case cases[] = {
        {"cut.s11", "The sound file: sound 1 (laser, 30 bytes at offset 0) does not lie inside "
                    "the 29 bytes of sound data"},
        {"descent2.ham", "The game data file has version 3, which keeps no sounds: they are in "
                         "the sound files"},
    };
    for (const Case& c : cases) {
        try {
            (void)OpenSoundCollection(dir.File(c.file));
            // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining case still runs.
            ADD_FAILURE() << c.file << " was taken";
        } catch (const DataError& error) {
            EXPECT_EQ(std::string(error.what()), c.fault);
            // The path travels beside the message, whose text does not contain it.
            EXPECT_EQ(error.Path(), dir.File(c.file));
        }
    }
    // A loaded file cut short since: the save fails on it, names it, and writes nothing.
    WriteFile(dir.File("whole.s11"), SoundFileBytes({{"laser", PatternBody(30, 1)}}));
    ResourceSet set = Opened(dir.File("whole.s11"));
    // The set was opened while the file was whole, so the check at loading has passed and the loss
    // shows only when the save reads the body.
    std::filesystem::resize_file(dir.File("whole.s11"), 40);
    try {
        SavePIG(set, dir.File("out.s11"), {});
        ADD_FAILURE() << "saved";
    } catch (const FileFault& error) {
        // Tells a fault in the file being read from one in the file being written, as a save deals
        // with both.
        EXPECT_TRUE(error.InSourceFile());
        EXPECT_EQ(error.Path(), dir.File("whole.s11"));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.s11")));
    // A resource file is no sound collection.
    WriteFile(dir.File("x.pig"), testing::PigBuilder().Build());
    // A file of another kind gives an empty result, not an exception as the damaged files above
    // do.
    EXPECT_FALSE(OpenSoundCollection(dir.File("x.pig")));
}

} // namespace
} // namespace quorvel
