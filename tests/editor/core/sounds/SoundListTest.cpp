// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/sounds/SoundList.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Length and DataLength are set alike, which makes a plain sound; a test that wants a packed one
// lowers DataLength afterwards. The rate is left at its default, at which 11025 samples show as
// 1.00 second.
TSound SoundOf(const std::string& name, std::int32_t length) {
    TSound sound;
    sound.EntryName = name;
    sound.Header.Length = length;
    sound.Header.DataLength = length;
    return sound;
}

// Record 0 has an empty name and serves as the fallback for a sound whose name has no record. The
// letter decides the category: the tests find 'W' under index 0, 'E' under 1 and '?' under 5. The
// lower-case 'w' of "lower" matches none of them, so the letter is compared exactly although
// sorting folds case.
ProgramData Descriptions() {
    ProgramData data;
    data.SoundDescs = {
        DescriptionRecord::Make("", '?', "Sound without description"),
        DescriptionRecord::Make("laser01", 'W', "laser bolt"),
        DescriptionRecord::Make("vulcan", 'W', "Vulcan cannon"),
        DescriptionRecord::Make("fusion", 'W', "Fusion cannon"),
        DescriptionRecord::Make("laser02", 'W', "Laser"),
        DescriptionRecord::Make("robot01", 'E', "Robot growl"),
        DescriptionRecord::Make("beep02", '?', "Beep"),
        DescriptionRecord::Make("lower", 'w', "Not a weapon"),
    };
    return data;
}

std::vector<std::string> TextsOf(const std::vector<SoundListRow>& rows) {
    std::vector<std::string> texts;
    for (const SoundListRow& row : rows) {
        texts.push_back(row.text);
    }
    return texts;
}

TEST(SoundRowsOf, OneCategorySortedByDescriptionWithoutRegardToCase) {
    const ProgramData data = Descriptions();
    // Lengths are in samples and show as seconds rounded to two places. For laser02 the integer
    // division gives 136048 samples, and 136048 / 11025 = 12.33996, shown as 12.34; cutting off
    // the digits would show 12.33. For laser01, 120000 / 11025 = 10.884 becomes 10.88.
    const std::vector<TSound> sounds = {SoundOf("vulcan", 11025),
                                        SoundOf("robot01", 5),
                                        SoundOf("laser01", 120000),
                                        SoundOf("fusion", 0),
                                        SoundOf("laser02", 1234 * 11025 / 100),
                                        SoundOf("lower", 1)};
    // Index 0 selects the weapons, so robot01 ('E') and lower ('w') drop out and four of the six
    // sounds remain.
    const std::vector<SoundListRow> rows = SoundRowsOf(sounds, DescriptionIndex(data), 0);
    // "Laser" before "laser bolt": the tab behind a description sorts before any character.
    EXPECT_EQ(TextsOf(rows), (std::vector<std::string>{
                                 "Fusion cannon\t  0.00\tfusion\t",
                                 "Laser\t12.34\tlaser02\t",
                                 "laser bolt\t10.88\tlaser01\t",
                                 "Vulcan cannon\t  1.00\tvulcan\t",
                             }));
    // A row carries the index of its sound in the input list, since sorting breaks the link
    // between row position and sound: the first row, "Fusion cannon", is sound 3.
    std::vector<std::size_t> indices;
    for (const SoundListRow& row : rows) {
        indices.push_back(row.sound);
    }
    EXPECT_EQ(indices, (std::vector<std::size_t>{3, 4, 2, 0}));
}

TEST(SoundRowsOf, NameWithoutRecordTakesRecordZero) {
    const ProgramData data = Descriptions();
    // 500 samples are 0.045 seconds and round up to 0.05. Both "mystery" and "LASER01" borrow the
    // text and the '?' of record 0, so they are listed beside "beep02", whose own record has that
    // letter.
    const std::vector<TSound> sounds = {SoundOf("beep02", 11025), SoundOf("mystery", 500),
                                        SoundOf("LASER01", 22050)};
    // Names compare exactly: "LASER01" has no record of its own.
    EXPECT_EQ(SoundCategoryOf(DescriptionIndex(data), sounds[2]), "?");
    EXPECT_EQ(TextsOf(SoundRowsOf(sounds, DescriptionIndex(data), 5)),
              (std::vector<std::string>{
                  "Beep\t  1.00\tbeep02\t",
                  "Sound without description\t  0.05\tmystery\t",
                  "Sound without description\t  2.00\tLASER01\t",
              }));
}

TEST(SoundRowsOf, CategoriesWithoutSoundsAreEmpty) {
    const ProgramData data = Descriptions();
    const std::vector<TSound> sounds = {SoundOf("robot01", 1), SoundOf("lower", 1)};
    EXPECT_EQ(SoundRowsOf(sounds, DescriptionIndex(data), 1).size(), 1u);
    // Together with index 1 above, this goes through the six category indices 0 to 5, so "lower"
    // is shown to be in none of them.
    for (const std::size_t category : {0u, 2u, 3u, 4u, 5u}) {
        EXPECT_TRUE(SoundRowsOf(sounds, DescriptionIndex(data), category).empty()) << category;
    }
}

TEST(SoundRowsOf, ReplacedSoundsShowR) {
    const ProgramData data = Descriptions();
    std::vector<TSound> sounds = {SoundOf("robot01", 3)};
    // Having ReplacementData is what puts the "R" in the fourth column; without it that column is
    // empty and the row ends in a tab. The three bytes agree with the Length of 3 given above.
    sounds[0].ReplacementData = std::vector<std::uint8_t>(3, 0x80);
    EXPECT_EQ(SoundRowsOf(sounds, DescriptionIndex(data), 1).at(0).text,
              "Robot growl\t  0.00\trobot01\tR");
}

TEST(SoundRowsOf, PackedSoundsShowPAndRefuseConversionUntilReplaced) {
    const ProgramData data = Descriptions();
    // Packed as the free version stores its sounds: DataLength = ceil(Length / 2).
    std::vector<TSound> sounds = {SoundOf("robot01", 11025)};
    // 11025 / 2 = 5512.5, rounded up to 5513. A DataLength below Length is what marks the sound as
    // packed.
    sounds[0].Header.DataLength = 5513;
    // The seconds still come from Length, not from the halved DataLength. The "P" sits one column
    // behind the empty "R" column, hence the two tabs; a plain row has no tab for it.
    EXPECT_EQ(SoundRowsOf(sounds, DescriptionIndex(data), 1).at(0).text,
              "Robot growl\t  1.00\trobot01\t\tP");
    EXPECT_EQ(ConversionRefusal(sounds[0]),
              "Sound robot01 is stored packed (4 bits a sample) and cannot be played or "
              "converted");

    // A replacement is plain samples: "R" in its column, and nothing to refuse.
    sounds[0].ReplacementData = std::vector<std::uint8_t>(3, 0x80);
    // The header has to follow the new data: with both lengths equal the sound counts as plain
    // again. ReplaceSound sets the same fields when a real replacement is made.
    sounds[0].Header.Length = sounds[0].Header.DataLength = 3;
    EXPECT_EQ(SoundRowsOf(sounds, DescriptionIndex(data), 1).at(0).text,
              "Robot growl\t  0.00\trobot01\tR");
    // An empty result means there is no objection to converting; otherwise the result is the
    // message for the user.
    EXPECT_FALSE(ConversionRefusal(sounds[0]));
    EXPECT_FALSE(ConversionRefusal(SoundOf("laser01", 11025)));
}

TEST(SoundRowsOf, AllListsTheCategoriesInItemOrderAndTheFilterNarrowsThem) {
    const ProgramData data = Descriptions();
    // The expected numbers below are positions in this list. With the filter "O", beep02 (2) falls
    // out because neither "Beep" nor its name has an o, while mystery (3) stays through the "Sound
    // without description" it borrows.
    const std::vector<TSound> sounds = {SoundOf("vulcan", 1), SoundOf("robot01", 1),
                                        SoundOf("beep02", 1), SoundOf("mystery", 1),
                                        SoundOf("lower", 1),  SoundOf("laser01", 1)};
    const auto indexes = [](const std::vector<SoundListRow>& rows) {
        std::vector<std::size_t> found;
        for (const SoundListRow& row : rows) {
            found.push_back(row.sound);
        }
        return found;
    };
    // Weapons sorted, then Enemies, then Other; "lower" has a category of no item.
    EXPECT_EQ(indexes(SoundRowsOf(sounds, DescriptionIndex(data), SoundCategoryAll)),
              (std::vector<std::size_t>{5, 0, 1, 2, 3}));
    // By description or by name, case folded; the record 0 text counts for a name without one.
    EXPECT_EQ(
        indexes(SoundRowsOf(sounds, DescriptionIndex(data), SoundCategoryAll, ListFilter("O"))),
        (std::vector<std::size_t>{5, 0, 1, 3}));
    EXPECT_EQ(indexes(SoundRowsOf(sounds, DescriptionIndex(data), SoundCategoryAll,
                                  ListFilter("without"))),
              (std::vector<std::size_t>{3}));
    // Only the name can match here, as the description "laser bolt" does not contain "laser01".
    EXPECT_EQ(indexes(SoundRowsOf(sounds, DescriptionIndex(data), 0, ListFilter("LASER01"))),
              (std::vector<std::size_t>{5}));
    // The filter narrows the chosen category and does not search beyond it: laser01 would match
    // but is a weapon, and index 1 holds the enemies.
    EXPECT_TRUE(SoundRowsOf(sounds, DescriptionIndex(data), 1, ListFilter("laser")).empty());
}

TEST(SoundRowsOf, AllEndsEachRowInItsCategoryBehindThePackedColumn) {
    const ProgramData data = Descriptions();
    std::vector<TSound> sounds = {SoundOf("vulcan", 11025), SoundOf("robot01", 11025),
                                  SoundOf("beep02", 11025)};
    sounds[1].Header.DataLength = 5513; // packed
    // With a sixth column behind it, the packed column has to keep its place even when empty. A
    // plain row therefore has three tabs between name and category, and robot01 has its "P"
    // between the second and the third.
    EXPECT_EQ(TextsOf(SoundRowsOf(sounds, DescriptionIndex(data), SoundCategoryAll)),
              (std::vector<std::string>{
                  "Vulcan cannon\t  1.00\tvulcan\t\t\tWeapons",
                  "Robot growl\t  1.00\trobot01\t\tP\tEnemies",
                  "Beep\t  1.00\tbeep02\t\t\tOther",
              }));
    // A category of its own has no such column.
    EXPECT_EQ(SoundRowsOf(sounds, DescriptionIndex(data), 0).at(0).text,
              "Vulcan cannon\t  1.00\tvulcan\t");
}

TEST(SoundRowsOf, SortedByAColumnTiesKeepTheListOrder) {
    const ProgramData data = Descriptions();
    // In seconds: vulcan 1.00, robot01 2.00, laser01 0.45, fusion 1.00, beep02 0.01, and laser02
    // 0.50 through its own rate set below. Without that rate laser02 would tie with fusion and
    // vulcan.
    std::vector<TSound> sounds = {SoundOf("vulcan", 11025), SoundOf("robot01", 22050),
                                  SoundOf("laser01", 5000), SoundOf("fusion", 11025),
                                  SoundOf("beep02", 100),   SoundOf("laser02", 11025)};
    sounds[3].ReplacementData = std::vector<std::uint8_t>(3, 0x80);
    sounds[1].Header.DataLength = 11025; // packed: half its length
    // A sound of its own rate: 11,025 samples at 22,050 a second are half a second.
    sounds[5].Rate = 22050;
    // Turns the rows back into entry names so that the expected orders can be read. The filter is
    // left empty, so only the sort differs between calls.
    const auto names = [&](ListSort sort) {
        std::vector<std::string> found;
        for (const SoundListRow& row :
             SoundRowsOf(sounds, DescriptionIndex(data), SoundCategoryAll, {}, sort)) {
            found.push_back(sounds[row.sound].EntryName);
        }
        return found;
    };
    using Names = std::vector<std::string>;
    // The list's own order: Weapons by description, then Enemies, then Other.
    const Names own{"fusion", "laser02", "laser01", "vulcan", "robot01", "beep02"};
    EXPECT_EQ(names({}), own);
    // Ties fall back on the list's own order in both directions, so descending is not ascending
    // read backwards: by length, fusion stays ahead of vulcan either way. Categories compare by
    // item position and not by title, since ascending gives Weapons, Enemies, Other, which is not
    // alphabetical.
    const struct {
        ListSort sort;
        Names expected;
    } cases[] = {
        {{SoundColumnDescription, false},
         {"beep02", "fusion", "laser02", "laser01", "robot01", "vulcan"}},
        {{SoundColumnDescription, true},
         {"vulcan", "robot01", "laser01", "laser02", "fusion", "beep02"}},
        {{SoundColumnLength, false},
         {"beep02", "laser01", "laser02", "fusion", "vulcan", "robot01"}},
        {{SoundColumnLength, true},
         {"robot01", "fusion", "vulcan", "laser02", "laser01", "beep02"}},
        {{SoundColumnName, false}, {"beep02", "fusion", "laser01", "laser02", "robot01", "vulcan"}},
        {{SoundColumnMarks, true}, {"fusion", "laser02", "laser01", "vulcan", "robot01", "beep02"}},
        {{SoundColumnPacked, true},
         {"robot01", "fusion", "laser02", "laser01", "vulcan", "beep02"}},
        {{SoundColumnCategory, true},
         {"beep02", "robot01", "fusion", "laser02", "laser01", "vulcan"}},
        {{SoundColumnCategory, false}, own},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names(c.sort), c.expected) << c.sort.column << " " << c.sort.descending;
    }
}

TEST(ListSort, AClickSortsAscendingAndTheNextOnTheSameTitleDescending) {
    const ListSort none;
    EXPECT_FALSE(none.Sorted());
    EXPECT_EQ(none.Clicked(2), (ListSort{2, false}));
    EXPECT_EQ(none.Clicked(2).Clicked(2), (ListSort{2, true}));
    // Further clicks go on switching between the two directions; a third click does not return to
    // the unsorted list.
    EXPECT_EQ(none.Clicked(2).Clicked(2).Clicked(2), (ListSort{2, false}));
    // Another title starts ascending, whatever the direction of the previous column was.
    EXPECT_EQ(none.Clicked(2).Clicked(2).Clicked(0), (ListSort{0, false}));
}

TEST(SoundRowBefore, FoldsCaseAndKeepsPrefixesFirst) {
    EXPECT_TRUE(SoundRowBefore("abc", "ABD"));
    EXPECT_TRUE(SoundRowBefore("ABC", "abd"));
    // Texts that differ only in case are equal, so neither comes before the other. Sorting needs
    // this: an order that said yes both ways would be invalid for std::sort.
    EXPECT_FALSE(SoundRowBefore("Abc", "aBC"));
    EXPECT_FALSE(SoundRowBefore("aBC", "Abc"));
    // The tab (9) is lower than the space (32), so the shorter description wins at the fifth
    // character.
    EXPECT_TRUE(SoundRowBefore("Door\t", "Door open\t"));
}

TEST(SoundButtonStatesFor, ButtonsNeedARow) {
    EXPECT_EQ(SoundButtonStatesFor(0), (SoundButtonStates{false, false, false}));
    EXPECT_EQ(SoundButtonStatesFor(1), (SoundButtonStates{true, true, true}));
}

TEST(SoundExportFileName, EntryNameWithWav) {
    EXPECT_EQ(SoundExportFileName(SoundOf("explode1", 0)), "explode1.wav");
    EXPECT_EQ(SoundExportFileName(SoundOf("a", 0)), "a.wav");
}

} // namespace
} // namespace quorvel
