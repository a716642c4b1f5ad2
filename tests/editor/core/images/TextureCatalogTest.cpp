// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/TextureCatalog.h"

#include "testkit/ManagerFixtures.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Checks the texts, sort orders and frame lookups behind a list of textures. The sorting tests
// fill a vector of textures, sort it with MakeTexturesByName and hand both to MakeTextureRows or
// AnimationFrames. A sorted list holds positions in that vector, so the same vector has to go with
// it, its order unchanged. Keys and Objects split such a list into keys and positions, so that the
// order and the chosen records can be compared separately.
std::vector<std::string> Keys(const SortedTextureKeys& list) {
    std::vector<std::string> keys;
    for (const auto& entry : list.Entries()) {
        keys.push_back(entry.Key);
    }
    return keys;
}

// Positions tell apart two records that share a key, which the keys alone cannot.
std::vector<std::size_t> Objects(const SortedTextureKeys& list) {
    std::vector<std::size_t> objects;
    for (const auto& entry : list.Entries()) {
        objects.push_back(entry.Texture);
    }
    return objects;
}

} // namespace

TEST(TextureCatalog, CategoryAndDescriptionComeFromTheRecordOfTheName) {
    // Neither record holds the "?" or "Unknown bitmap" expected below: a name without a record
    // gets a fallback, not an error.
    const ProgramData data = DescData({{"door01", 'T', "Red door"}, {"odd", 'X', "Odd one"}});
    EXPECT_EQ(TextureCategoryOf(DescriptionIndex(data), Texture("door01")), "T");
    EXPECT_EQ(TextureDescription(DescriptionIndex(data), Texture("door01")), "Red door");
    // No record of its own: record 0.
    EXPECT_EQ(TextureCategoryOf(DescriptionIndex(data), Texture("nothing")), "?");
    EXPECT_EQ(TextureDescription(DescriptionIndex(data), Texture("nothing")), "Unknown bitmap");
    // The name is compared with its case.
    EXPECT_EQ(TextureCategoryOf(DescriptionIndex(data), Texture("DOOR01")), "?");
}

TEST(TextureCatalog, RowTexts) {
    const ProgramData data = DescData({{"door01", 'T', "Red door"}});
    TTexture marked =
        Texture("door01", FrameFirst, 64, 32, FlagTransparent | FlagSeeThrough | FlagCompressed);
    // One byte is enough for the R mark: the row text depends on replacement data being there, not
    // on a body that fits 64 x 32 pixels.
    marked.ReplacementData = std::vector<std::uint8_t>{1};
    TTexture third = Texture("door01", FrameFirst + 2);
    TTexture transparentFrame = Texture("door01", FrameFirst + 1, 64, 64, FlagTransparent);
    transparentFrame.ReplacementData = std::vector<std::uint8_t>{1};
    const TTexture wide = Texture("door01", FrameWide, 320, 200);

    // The reference member binds to the temporaries in the rows below. Brace initialization of an
    // aggregate keeps them alive as long as the array; with a constructor in between they would be
    // gone before the loop.
    const struct {
        const TTexture& texture;
        bool frameRow;
        const char* text;
    } cases[] = {
        {Texture("door01"), false, "Red door\t64 x 64\tdoor01\t\t\t\t"},
        {marked, false, "Red door\t64 x 32\tdoor01\tT\tS\tA\tR"},
        {marked, true, "  Frame 1\t\t\tT\tS\t\tR"},
        {third, true, "  Frame 3\t\t\t\t\t\t"},
        {third, false, "Red door\t64 x 64\tdoor01\t\t\t\t"},
        {transparentFrame, true, "  Frame 2\t\t\tT\t\t\tR"},
        // Outside 64..100 a frame row is asked for in vain.
        {wide, true, "Red door\t320 x 200\tdoor01\t\t\t\t"},
        {Texture("door01"), true, "Red door\t64 x 64\tdoor01\t\t\t\t"},
        {Texture("door01", FrameLast), true, "  Frame 37\t\t\t\t\t\t"},
    };
    // The number in a frame row is the frame byte less 63: 64 gives 1, 66 gives 3 and 100 gives
    // 37. Such a row leaves size and name empty and drops the A mark, though the marked texture is
    // compressed.
    for (const auto& c : cases) {
        EXPECT_EQ(TextureRowText(DescriptionIndex(data), c.texture, c.frameRow), c.text);
    }
}

TEST(TextureCatalog, TexturesByNameSortsWithoutCaseAndKeepsTheLaterDuplicate) {
    const std::vector<TTexture> textures{
        Texture("Beta"), Texture("alpha", 65), Texture("alpha", 64),
        Texture("beta"), Texture("ALPHA", 64),
    };
    const SortedTextureKeys byName = MakeTexturesByName(textures);
    // The key keeps the spelling of the earlier duplicate while the position moves to the later
    // one: "alpha064" stands beside position 4, whose own name is "ALPHA".
    EXPECT_EQ(Keys(byName), (std::vector<std::string>{"alpha064", "alpha065", "Beta000"}));
    // "ALPHA" 64 came after "alpha" 64, "beta" after "Beta": the later record stays.
    EXPECT_EQ(Objects(byName), (std::vector<std::size_t>{4, 1, 3}));
}

TEST(TextureCatalog, FramesOfAnAnimationStayTogetherBesideADigitName) {
    // By plain text "door064000" would fall between "door064" and "door065".
    const std::vector<TTexture> textures{Texture("door064"), Texture("door", 65),
                                         Texture("door", 64), Texture("door0", 66)};
    const SortedTextureKeys byName = MakeTexturesByName(textures);
    // Names are ordered first and frame bytes only within one name: "door", then "door0", then
    // "door064".
    EXPECT_EQ(Keys(byName),
              (std::vector<std::string>{"door064", "door065", "door0066", "door064000"}));
    // The last argument is a position in the vector, not in the sorted list: 2 is "door" with byte
    // 64, and byte 65 follows at position 1.
    EXPECT_EQ(AnimationFrames(textures, byName, 2), (std::vector<std::size_t>{2, 1}));
}

TEST(TextureCatalog, TextureRowsHoldOneRowPerPictureOrAnimation) {
    const ProgramData data =
        DescData({{"door", 'T', "Door"}, {"acid", 'F', "Acid"}, {"wide", 'T', "Door"}});
    // The frames go in backwards, 66, 65, 64, so the lowest one is not simply the first met.
    std::vector<TTexture> textures{Texture("door", 66), Texture("acid"), Texture("door", 65)};
    textures.push_back(Texture("door", 64));
    textures.push_back(Texture("wide", FrameWide, 320, 100));
    textures.push_back(Texture("door"));
    const SortedTextureKeys rows =
        MakeTextureRows(textures, MakeTexturesByName(textures), DescriptionIndex(data));
    // The animation's row carries its lowest frame; a frame byte other than 0 adds no "000".
    EXPECT_EQ(Keys(rows),
              (std::vector<std::string>{"Acidacid000", "Doordoor", "Doordoor000", "Doorwide"}));
    // Six textures give four rows: bytes 64 to 66 of "door" share the row of position 3, while the
    // "door" with byte 0 keeps a row of its own.
    EXPECT_EQ(Objects(rows), (std::vector<std::size_t>{1, 3, 5, 4}));
}

TEST(TextureCatalog, AnimationFramesFollowConsecutiveFrameBytes) {
    std::vector<TTexture> textures;
    AddAnimation(textures, "anim", 40); // frame bytes 64..103
    textures.push_back(Texture("gap", 64));
    textures.push_back(Texture("gap", 66));
    textures.push_back(Texture("other", 65));
    const SortedTextureKeys byName = MakeTexturesByName(textures);
    // More than 26 frames, up to the last frame byte 100.
    EXPECT_EQ(AnimationFrames(textures, byName, 0).size(), 37u);
    // Byte 100 lies at position 100 - 64 = 36. The three frames with bytes 101 to 103 are left
    // out.
    EXPECT_EQ(AnimationFrames(textures, byName, 0).back(), 36u);
    // A missing frame ends the walk; a frame 65 of another name does not belong to it.
    EXPECT_EQ(AnimationFrames(textures, byName, 40), (std::vector<std::size_t>{40}));
}

TEST(TextureCatalog, TheLaterGamesAnimationsFollowItsFrameNumbering) {
    // Its frame byte numbers frames by bits 0-5 with bit 6 set: 64 frames, frame bytes 64..127,
    // where the first game's animations end at frame byte 100.
    std::vector<TTexture> textures;
    AddAnimation(textures, "lava", 64);
    // The layout is a property of each record's header. Without it the walk would stop after 37
    // frames, as in the test before.
    for (TTexture& texture : textures) {
        texture.Header.Layout = HeaderLayout::LaterGame;
    }
    const SortedTextureKeys byName = MakeTexturesByName(textures);
    EXPECT_EQ(AnimationFrames(textures, byName, 0).size(), 64u);
    const ProgramData data = DescData({{"lava", 'E', "Lava"}});
    const DescriptionIndex descriptions(data);
    // Frames beyond byte 100 must not turn up as rows of their own.
    EXPECT_EQ(MakeTextureRows(textures, byName, descriptions).Count(), 1u);
    const TTexture& last = textures.back();
    EXPECT_TRUE(IsAnimationFrame(last));
    // Byte 127 less 63 is 64. The 11 characters reach just past the first tab, so size, name and
    // marks are not compared.
    EXPECT_EQ(TextureRowText(descriptions, last, true).substr(0, 11), "  Frame 64\t");
}
