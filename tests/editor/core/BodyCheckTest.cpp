// SPDX-License-Identifier: GPL-3.0-or-later
// The load-time check of the bodies: the sizes kept in the records, the damaged entries marked,
// said once in the load's notice, shown in their rows and in the preview's text.

#include "editor/core/BodyCheck.h"

#include "editor/core/SavePIG.h"
#include "editor/core/images/TextureCatalog.h"
#include "editor/core/sounds/SoundRow.h"
#include "testkit/ManagerFixtures.h"
#include "testkit/PigBuilder.h"
#include "testkit/TempDir.h"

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

// A file cut inside its last body (a sound), with a plain bitmap whose offset points past the end,
// a compressed bitmap whose size word is too small for its picture, and healthy plain and
// compressed bitmaps.
std::vector<std::uint8_t> DamagedPig() {
    PigBuilder b;
    b.bitmaps = {Bitmap("plain", 4, 2, PatternBody(8, 1)),
                 Bitmap("packed", 8, 8, CompressedBody(40, 2), FlagCompressed),
                 Bitmap("faraway", 4, 2, PatternBody(8, 3)),
                 Bitmap("tiny", 8, 8, CompressedBody(6, 4, 12), FlagCompressed)};
    b.sounds = {Sound("hum", PatternBody(30, 5))};
    // Measured before the offset is changed, so the cut rests on the undamaged layout. Hum's 30
    // bytes come last, and taking 20 off the end leaves 10 of them and every bitmap body whole.
    const std::size_t cut = b.Build().size() - 20;
    // 1048576, far behind the end of so small a file. Only the record is wrong here: the entry
    // itself stays in the list.
    b.bitmaps[2].offset = 1 << 20;
    std::vector<std::uint8_t> bytes = b.Build();
    bytes.resize(cut);
    return bytes;
}

// A PIG file in its own temporary folder and the set read from it. The members depend on their
// order: path is made from dir, and the folder has to last as long as tests read or save there.
struct Loaded {
    TempDir dir;
    std::string path = dir.File("damaged.pig");
    ResourceSet set;

    // The file has to be written before it is read. Damaged bodies do not stop the load: a set
    // still comes back, with the damage noted in its records.
    explicit Loaded(const std::vector<std::uint8_t>& bytes) {
        WriteFile(path, bytes);
        set = *ReadPIG(path);
    }
};

TEST(BodyCheck, TheLoadKeepsEverySizeAndMarksTheBodiesItCannotRead) {
    const Loaded f(DamagedPig());
    struct Case {
        const char* name;
        std::int32_t dataSize;
        BodyDamage damage;
    };
    // A readable body keeps its real size: 4 * 2 = 8 for the plain one, and the stored 40 for the
    // compressed one, not the 64 pixels of its picture. An unreadable one keeps 0, with the mark
    // telling which of the two faults it has.
    const Case cases[] = {{"plain", 8, BodyDamage::None},
                          {"packed", 40, BodyDamage::None},
                          {"faraway", 0, BodyDamage::PastEnd},
                          {"tiny", 0, BodyDamage::BadSize}};
    // Stops the test here on a mismatch, since the loop indexes both lists by the same number.
    ASSERT_EQ(f.set.TextureList.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TTexture& t = f.set.TextureList[i];
        EXPECT_EQ(t.EntryName, cases[i].name);
        EXPECT_EQ(t.DataSize, cases[i].dataSize) << cases[i].name;
        EXPECT_EQ(t.Damage, cases[i].damage) << cases[i].name;
    }
    EXPECT_EQ(f.set.SoundList[0].Damage, BodyDamage::PastEnd);
}

TEST(BodyCheck, TheNoticeNamesTheFileAndEveryDamagedEntry) {
    const Loaded f(DamagedPig());
    // Bitmaps are listed before sounds, each in the order of its list. The text in brackets gives
    // both causes because both occur in this file; lines are parted by a carriage return.
    EXPECT_EQ(DamagedFileNotice(f.set),
              f.path + " is damaged: 3 entries cannot be read (their bodies run past the end of "
                       "the file or their stored sizes are invalid):\r"
                       "Bitmap faraway\rBitmap tiny\rSound hum\r"
                       "Their rows are marked \"damaged\": they cannot be shown, played or "
                       "exported,\rand a save needs each of them replaced first.");
    // For a single entry the wording follows its own mark: PastEnd blames the end of the file,
    // BadSize the stored size.
    EXPECT_EQ(UnreadableEntryText(f.set, f.set.TextureList[2]),
              "Bitmap faraway cannot be read: its body runs past the end of " + f.path);
    EXPECT_EQ(UnreadableEntryText(f.set, f.set.TextureList[3]),
              "Bitmap tiny cannot be read: its stored size is invalid (" + f.path + " is damaged)");
    EXPECT_EQ(UnreadableEntryText(f.set, f.set.SoundList[0]),
              "Sound hum cannot be read: its body runs past the end of " + f.path);

    PigBuilder healthy;
    healthy.bitmaps = {Bitmap("plain", 4, 2, PatternBody(8, 1))};
    // A file without damage gives no notice at all, not an empty text. The temporary Loaded, and
    // with it the folder, lives until the whole comparison is done.
    EXPECT_EQ(DamagedFileNotice(Loaded(healthy.Build()).set), std::nullopt);
}

TEST(BodyCheck, TheNoticeNamesTwentyEntriesAndCountsTheRest) {
    PigBuilder b;
    for (int i = 0; i < 23; ++i) {
        b.bitmaps.push_back(Bitmap("b" + std::to_string(i), 4, 2, PatternBody(8, 1)));
        b.bitmaps.back().offset = 1 << 20;
    }
    std::vector<std::uint8_t> bytes = b.Build();
    // Whatever length the builder gave, the file now has 1024 bytes, so the offset of 1048576 lies
    // outside it for all 23 bitmaps.
    bytes.resize(1 << 10);
    const Loaded f(bytes);
    const std::string notice = DamagedFileNotice(f.set).value();
    // The count covers all 23 entries, not just the named ones. No stored size is invalid here, so
    // that cause is left out.
    EXPECT_NE(notice.find("23 entries cannot be read (their bodies run past the end of the file):"),
              std::string::npos);
    // Counting from b0, the twentieth name is b19; the 23 - 20 = 3 others are only counted.
    EXPECT_NE(notice.find("\rBitmap b19\r... and 3 more\r"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("Bitmap b20"), std::string::npos);
}

TEST(BodyCheck, RowsShowTheMarkUntilTheEntryIsReplacedAndTheSaveClearsIt) {
    Loaded f(DamagedPig());
    const ProgramData data = testing::DescData({});
    const DescriptionIndex descriptions(data);
    // A reference into the set, kept across the save: the later checks on it show that saving
    // updates the loaded records, not just the file written.
    TTexture& faraway = f.set.TextureList[2];
    // The mark is the last column of the row, behind a tab. For a healthy entry without a
    // replacement the column is there but empty.
    EXPECT_TRUE(TextureRowText(descriptions, faraway, false).ends_with("\tdamaged"));
    EXPECT_TRUE(TextureRowText(descriptions, f.set.TextureList[0], false).ends_with("\t"));
    EXPECT_TRUE(SoundRowText("Hum", f.set.SoundList[0]).ends_with("\thum\tdamaged"));

    // Replaced, each stands for the body the file lacks: the mark goes, and the save goes through.
    for (const std::size_t i : {std::size_t{2}, std::size_t{3}}) {
        TTexture& t = f.set.TextureList[i];
        // The new bytes are not compressed, so the flag that tiny was loaded with has to go. Its
        // size is then 8 * 8 = 64, and faraway's 4 * 2 = 8.
        t.Header.Flags = 0;
        t.ReplacementData = PatternBody(std::size_t(t.Width) * t.Height, 9);
    }
    f.set.SoundList[0].ReplacementData = PatternBody(30, 9);
    f.set.SoundList[0].Header.Length = 30;
    // A replacement takes precedence over the damage: the column shows R and the notice is gone
    // even before anything is saved.
    EXPECT_TRUE(TextureRowText(descriptions, faraway, false).ends_with("\tR"));
    EXPECT_EQ(DamagedFileNotice(f.set), std::nullopt);
    // Works only because all three damaged entries have replacements by now; there is no readable
    // body in the old file to copy for them.
    SavePIG(f.set, f.dir.File("mended.pig"), {});
    EXPECT_EQ(faraway.Damage, BodyDamage::None);
    // The size left at 0 by the load is now that of the saved body. The R goes too, as the entry
    // no longer differs from its file.
    EXPECT_EQ(faraway.DataSize, 8);
    EXPECT_TRUE(TextureRowText(descriptions, faraway, false).ends_with("\t"));
    // Reading the new file back runs the check afresh, so this rests on what was written and not
    // on marks cleared in memory.
    EXPECT_EQ(DamagedFileNotice(*ReadPIG(f.dir.File("mended.pig"))), std::nullopt);
}

} // namespace
} // namespace quorvel
