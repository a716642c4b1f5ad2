// SPDX-License-Identifier: GPL-3.0-or-later
// The later game's categories: from the tables of its data file beside the resource file, else by
// the animation and size rules; the descriptions are the names.

#include "editor/core/images/GameDataCategories.h"

#include "editor/core/DescriptionIndex.h"
#include "testkit/HamBuilder.h"
#include "testkit/PigBuilder.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace quorvel {
namespace {

using testing::LaterBitmap;
using testing::PatternBody;
using testing::TempDir;
using testing::WriteFile;
using Bytes = std::vector<std::uint8_t>;

TEST(GameDataCategories, EachTableGivesItsCategoryInOrderOfPrecedence) {
    GameDataTables tables;
    tables.Textures = {1, 2, 7};          // texture 2 is bitmap 7
    tables.EffectClips = {{2, 3}};        // bitmap 2 also a wall texture: the effect wins
    tables.AnimationClips = {{4, 0, 99}}; // 0 and beyond the directory name nothing
    tables.DoorClipTextures = {{2, 40}};  // a texture number; 40 is none
    tables.Gauges = {5};
    tables.HighResGauges = {3}; // an effect's frame too: the gauge wins
    tables.Cockpits = {6};
    tables.ObjectBitmaps = {8, 1}; // bitmap 1 is a wall texture already
    EXPECT_EQ(std::string(CategoriesFromTables(tables, 9).data(), 9), "TECECCTR?");
}

testing::PigBuilder LaterPig() {
    testing::PigBuilder pig;
    pig.layout = HeaderLayout::LaterGame;
    pig.bitmaps = {
        LaterBitmap("rock", 64, 64, PatternBody(64 * 64, 1)),
        LaterBitmap("lava", 64, 64, PatternBody(64 * 64, 2), 0, 64),
        LaterBitmap("lava", 64, 64, PatternBody(64 * 64, 3), 0, 65),
        LaterBitmap("gauge", 10, 4, PatternBody(40, 4)),
        LaterBitmap("robot", 32, 32, PatternBody(32 * 32, 5)),
    };
    return pig;
}

ResourceSet LoadedIn(const TempDir& dir, const std::string& name) {
    WriteFile(dir.File(name), LaterPig().Build());
    ResourceSet set;
    EXPECT_TRUE(LoadPIG(set, dir.File(name)));
    return set;
}

std::string CategoriesOf(const LaterGameDescriptions& described, const ResourceSet& set) {
    std::string letters;
    for (const TTexture& texture : set.TextureList) {
        const DescriptionRecord& record = described.Records.at(texture.EntryName);
        EXPECT_EQ(record.DescText(), texture.EntryName);
        letters += record.DescCategory();
    }
    return letters;
}

TEST(GameDataCategories, FromTheDataFileBesideTheResourceFileElseByTheRules) {
    testing::HamBuilder ham;
    ham.textures = {1};
    ham.effectClips = {{0, 3}}; // the second frame alone names the animation
    ham.gauges = {4};
    ham.highResGauges = {0};
    ham.objectBitmaps = {5};

    const TempDir dir;
    const ResourceSet set = LoadedIn(dir, "d2demo.pig");
    LaterGameDescriptions byRules = DescribeLaterGameBitmaps(set);
    EXPECT_EQ(byRules.DataFile, "");
    EXPECT_FALSE(byRules.Fault);
    EXPECT_EQ(CategoriesOf(byRules, set), "TEE??");

    WriteFile(dir.File("D2DEMO.HAM"), ham.Bytes());
    const LaterGameDescriptions fromTables = DescribeLaterGameBitmaps(set);
    EXPECT_EQ(fromTables.DataFile, dir.File("D2DEMO.HAM"));
    EXPECT_FALSE(fromTables.Fault);
    EXPECT_EQ(CategoriesOf(fromTables, set), "TEECR");

    // The index the managers and the list look up through answers with these records.
    const ProgramData data{{DescriptionRecord::Make("", '?', "Sound")},
                           {DescriptionRecord::Make("", '?', "Bitmap without description")},
                           {}};
    const DescriptionIndex index(data, fromTables.Records);
    EXPECT_EQ(index.BitmapRecord("robot").DescCategory(), "R");
    EXPECT_EQ(index.BitmapRecord("other").DescText(), "Bitmap without description");

    // The full game's version, cut inside its sound numbers.
    ham.version = 3;
    Bytes damaged = ham.Bytes();
    damaged.resize(38);
    WriteFile(dir.File("D2DEMO.HAM"), damaged);
    const LaterGameDescriptions refused = DescribeLaterGameBitmaps(set);
    ASSERT_TRUE(refused.Fault);
    EXPECT_EQ(CategoriesFaultText(*refused.Fault),
              dir.File("D2DEMO.HAM") +
                  ": The game data file's sound table declares 3 entries of 2 bytes; 0 bytes are "
                  "left; the categories follow the animation and size rules");
    EXPECT_EQ(CategoriesOf(refused, set), "TEE??");
}

TEST(GameDataCategories, TheFirstGamesFilesKeepTheirDataFile) {
    const TempDir dir;
    testing::PigBuilder pig;
    pig.bitmaps = {testing::Bitmap("rock", 4, 4, PatternBody(16, 1))};
    WriteFile(dir.File("descent.pig"), pig.Build());
    WriteFile(dir.File("descent2.ham"), testing::HamBuilder().Bytes());
    ResourceSet set;
    ASSERT_TRUE(LoadPIG(set, dir.File("descent.pig")));
    EXPECT_TRUE(DescribeLaterGameBitmaps(set).Records.empty());
}

} // namespace
} // namespace quorvel
