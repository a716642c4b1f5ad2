// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/TextureBrowser.h"

#include "testkit/ManagerFixtures.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

constexpr int Items = 0;
constexpr int Walls = 4;
constexpr int Other = 7;

// Each test builds its own index and browser from these members. The browser sees later changes to
// the textures, so a test can alter an entry and then refresh or relist its row.
class Browser : public ::testing::Test {
protected:
    // Keyed by entry name, then category letter and description. In both categories the
    // description differs from the name, so a row's text shows which of them was used.
    ProgramData data = DescData({{"key", 'I', "Blue key"},
                                 {"boost", 'I', "Energy boost"},
                                 {"door", 'T', "Door"},
                                 {"wall", 'T', "Wall"}});
    std::vector<TTexture> textures = Make();

    // The positions in this vector are the texture numbers the tests expect: key is 0 and wall is
    // 1, and each animation takes one entry per frame, in sequence.
    static std::vector<TTexture> Make() {
        std::vector<TTexture> t{Texture("key"), Texture("wall")};
        AddAnimation(t, "boost", 3); // 2, 3, 4
        AddAnimation(t, "door", 30); // 5 ... 34
        return t;
    }

    // Reduces each row to its first column, the description. The columns are separated by tabs, so
    // the text before the first tab is enough to check which rows are listed and in what order.
    std::vector<std::string> Texts(const TextureBrowser& browser) {
        std::vector<std::string> texts;
        for (const TextureRow& row : browser.Rows()) {
            texts.push_back(row.Text.substr(0, row.Text.find('\t')));
        }
        return texts;
    }
};

} // namespace

// Showing a category fills the rows but selects nothing, so the last index stays -1 until a row is
// selected.
TEST_F(Browser, ACategoryShowsItsMainRowsInDescriptionOrder) {
    const DescriptionIndex descriptions(data);
    TextureBrowser browser(textures, descriptions);
    browser.ShowCategory(Items);
    EXPECT_EQ(Texts(browser), (std::vector<std::string>{"Blue key", "Energy boost"}));
    // An animation has one main row, which carries the number of its first frame.
    EXPECT_EQ(browser.Rows()[1].Texture, 2u);
    EXPECT_EQ(browser.LastIndex(), -1);

    // No entry is described for this category. The old rows must go, the buttons must all be off,
    // and selecting row 0 must fail rather than reach into an empty list.
    browser.ShowCategory(Other);
    EXPECT_TRUE(browser.Rows().empty());
    EXPECT_EQ(browser.Buttons(), TextureButtons{});
    EXPECT_FALSE(browser.Select(0));
}

// Select returns true only when it has loaded something new, so a caller can skip redrawing when
// it returns false.
TEST_F(Browser, SelectingLoadsOnePictureOrAllFramesOnce) {
    const DescriptionIndex descriptions(data);
    TextureBrowser browser(textures, descriptions);
    browser.ShowCategory(Items);
    ASSERT_TRUE(browser.Select(0));
    EXPECT_EQ(browser.Frames(), (std::vector<std::size_t>{0}));
    // For a single picture the first two buttons are on. A folded animation has the third and
    // fifth on instead.
    EXPECT_EQ(browser.Buttons(), (TextureButtons{true, true, false, false, false}));
    EXPECT_FALSE(browser.Select(0)); // the same row again loads nothing

    ASSERT_TRUE(browser.Select(1));
    // Frames holds texture numbers, here the three entries of the animation that starts at 2.
    EXPECT_EQ(browser.Frames(), (std::vector<std::size_t>{2, 3, 4}));
    EXPECT_EQ(browser.Buttons(), (TextureButtons{false, false, true, false, true}));
    // There are only two rows. A row past the end is refused and the earlier selection stays in
    // place.
    EXPECT_FALSE(browser.Select(5));
    EXPECT_EQ(browser.LastIndex(), 1);
}

// The current frame is a position within Frames, not a texture number: this animation's textures
// are 2 to 4, but its positions run from 0 to 2.
TEST_F(Browser, TheTimerCyclesTheFramesWhileAnimationIsOn) {
    const DescriptionIndex descriptions(data);
    TextureBrowser browser(textures, descriptions);
    browser.ShowCategory(Items);
    browser.Select(1);
    std::vector<std::size_t> seen{browser.CurrentFrame()};
    // Four ticks on three frames go once past the end, so the wrap from 2 back to 0 is covered.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(browser.Tick(true));
        seen.push_back(browser.CurrentFrame());
    }
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2, 0, 1}));
    // With animation off a tick reports no change and leaves the position alone.
    EXPECT_FALSE(browser.Tick(false));
    EXPECT_EQ(browser.CurrentFrame(), 1u); // resumes from the frame shown
    browser.ForgetSelection();
    browser.Select(0);
    // Row 0 is a single picture, so there is nothing to cycle even with animation on.
    EXPECT_FALSE(browser.Tick(true));
}

// ToggleFrames returns what happened to the rows as kind, first row and count, so a list on screen
// can make the same change without being refilled.
TEST_F(Browser, ExpandingInsertsTheFrameRowsAndCollapsingRemovesExactlyThem) {
    const DescriptionIndex descriptions(data);
    TextureBrowser browser(textures, descriptions);
    browser.ShowCategory(Walls);
    ASSERT_EQ(Texts(browser), (std::vector<std::string>{"Door", "Wall"}));
    browser.Select(0);
    EXPECT_EQ(browser.Frames().size(), 30u); // more than 26 frames

    // The frame rows go directly below their main row: from row 1, 30 of them, which with Door and
    // Wall makes 32.
    EXPECT_EQ(browser.ToggleFrames(0), (RowChange{RowChange::Kind::Inserted, 1, 30}));
    EXPECT_EQ(browser.Rows().size(), 32u);
    EXPECT_EQ(browser.Rows()[1].Text, "  Frame 1\t\t\t\t\t\t");
    EXPECT_EQ(browser.Rows()[30].Text.substr(0, 10), "  Frame 30");
    // Row 2 is the second frame, and the animation starts at texture 5, so it carries 6.
    EXPECT_EQ(browser.Rows()[2].Texture, 6u);
    EXPECT_TRUE(browser.IsExpanded(0));
    // Expanding swaps the third button for the fourth, while the fifth stays on for the animation
    // in either state.
    EXPECT_EQ(browser.Buttons(), (TextureButtons{false, false, false, true, true}));
    // The new rows lie below the selected one, so its index does not move.
    EXPECT_EQ(browser.LastIndex(), 0);

    // A frame row shows its frame alone and can be saved and replaced, but not expanded.
    ASSERT_TRUE(browser.Select(3));
    EXPECT_EQ(browser.Frames(), (std::vector<std::size_t>{7}));
    EXPECT_EQ(browser.Buttons(), (TextureButtons{true, true, false, false, false}));
    // An empty change tells the caller that no row was added or removed.
    EXPECT_EQ(browser.ToggleFrames(3), RowChange{});

    // Back to the main row, since the buttons checked after the collapse are those of the selected
    // row.
    browser.Select(0);
    EXPECT_EQ(browser.ToggleFrames(0), (RowChange{RowChange::Kind::Removed, 1, 30}));
    EXPECT_EQ(Texts(browser), (std::vector<std::string>{"Door", "Wall"}));
    EXPECT_EQ(browser.Buttons(), (TextureButtons{false, false, true, false, true}));
    EXPECT_EQ(browser.ToggleFrames(1), RowChange{}); // a single picture
}

// The frame flag makes an animation, not the number of frames: one flagged entry still gets a
// frame row of its own. The second toggle must remove that row, not insert it again.
TEST_F(Browser, ASingleFrameAnimationExpandsOnce) {
    textures.push_back(Texture("alone", FrameFirst));
    // Replaces the fixture's descriptions before the index is built from them. The letter E puts
    // the entry in category 6.
    data = DescData({{"alone", 'E', "Spark"}});
    const DescriptionIndex descriptions(data);
    TextureBrowser browser(textures, descriptions);
    browser.ShowCategory(6);
    browser.Select(0);
    EXPECT_EQ(browser.ToggleFrames(0).kind, RowChange::Kind::Inserted);
    EXPECT_EQ(browser.ToggleFrames(0), (RowChange{RowChange::Kind::Removed, 1, 1}));
    EXPECT_EQ(browser.Rows().size(), 1u);
}

// A frame row keeps its short form after a refresh: the size and name columns stay empty and only
// the marks are filled in.
TEST_F(Browser, ARefreshedRowShowsTheReplacementInItsOwnForm) {
    const DescriptionIndex descriptions(data);
    TextureBrowser browser(textures, descriptions);
    browser.ShowCategory(Walls);
    browser.Select(0);
    browser.ToggleFrames(0);
    // Texture 6 is the door's second frame, which is row 2 once the frames are shown.
    textures[6].ReplacementData = std::vector<std::uint8_t>{0};
    textures[6].Header.Flags = FlagTransparent;
    browser.RefreshRow(2);
    EXPECT_EQ(browser.Rows()[2].Text, "  Frame 2\t\t\tT\t\t\tR");
    // Refreshing the frame's row leaves the main row's text without the R.
    EXPECT_EQ(browser.Rows()[0].Text, "Door\t16 x 16\tdoor\t\t\tA\t");
}

// A folded animation's main row stands for its frames: one replaced frame gives it its R, one
// whose body cannot be read its damaged mark.
TEST_F(Browser, AFoldedAnimationShowsTheMarksOfItsFrames) {
    // The marks come from frames other than the first: texture 6 is frame 2 and texture 20 is
    // frame 16, counted from 5. Looking at the main row's own entry alone would miss both.
    const DescriptionIndex descriptions(data);
    TextureBrowser browser(textures, descriptions);
    textures[6].ReplacementData = std::vector<std::uint8_t>(16 * 16);
    browser.ShowCategory(Walls);
    EXPECT_EQ(browser.Rows()[0].Text, "Door\t16 x 16\tdoor\t\t\tA\tR");
    textures[20].Damage = BodyDamage::PastEnd;
    // The mark is set while the row is listed, so its text has to be refreshed to show it.
    browser.RefreshRow(0);
    EXPECT_EQ(browser.Rows()[0].Text, "Door\t16 x 16\tdoor\t\t\tA\tR damaged");
    textures[6].ReplacementData.reset();
    // With the replacement gone, listing the category again drops the R and keeps the damaged mark
    // of the other frame.
    browser.ShowCategory(Walls);
    EXPECT_EQ(browser.Rows()[0].Text, "Door\t16 x 16\tdoor\t\t\tA\tdamaged");
    browser.Select(0);
    browser.ToggleFrames(0);
    EXPECT_EQ(browser.Rows()[16].Text, "  Frame 16\t\t\t\t\t\tdamaged");
}

// All is ordered by category first and by description within each, so Energy boost comes before
// Door.
TEST_F(Browser, AllListsTheCategoriesOneAfterTheOtherAndTheFilterNarrowsThem) {
    const DescriptionIndex descriptions(data);
    TextureBrowser browser(textures, descriptions);
    browser.ShowCategory(TextureCategoryAll);
    EXPECT_EQ(Texts(browser),
              (std::vector<std::string>{"Blue key", "Energy boost", "Door", "Wall"}));
    // By description ("Energy boost") or by name ("door"), without regard to case.
    browser.ShowCategory(TextureCategoryAll, ListFilter("OO"));
    EXPECT_EQ(Texts(browser), (std::vector<std::string>{"Energy boost", "Door"}));
    // Category and filter both have to match: boost contains the same letters but belongs to
    // another category.
    browser.ShowCategory(Walls, ListFilter("oo"));
    EXPECT_EQ(Texts(browser), (std::vector<std::string>{"Door"}));
    EXPECT_EQ(browser.Rows()[0].Texture, 5u);
    browser.ShowCategory(Items, ListFilter("wall"));
    EXPECT_TRUE(browser.Rows().empty());
    // A number past All gives an empty list.
    browser.ShowCategory(TextureCategoryAll + 1);
    EXPECT_TRUE(browser.Rows().empty());
}

// Refilter rebuilds the rows and returns where the selected entry now stands and whether it is
// still selected. For a main row the loaded frames and the place in the cycle survive.
TEST_F(Browser, RefilteringKeepsASelectedMainRowWithItsFrameCycle) {
    const DescriptionIndex descriptions(data);
    TextureBrowser browser(textures, descriptions);
    browser.ShowCategory(TextureCategoryAll);
    ASSERT_TRUE(browser.Select(2)); // Door
    browser.Tick(true);
    browser.Tick(true);
    ASSERT_EQ(browser.ToggleFrames(2).kind, RowChange::Kind::Inserted);

    // Only Door contains a d, so it moves from row 2 to row 0 and its position, 2 after two ticks,
    // is kept.
    EXPECT_EQ(browser.Refilter(TextureCategoryAll, ListFilter("d")),
              (TextureBrowser::Refiltered{0, true}));
    EXPECT_EQ(Texts(browser), (std::vector<std::string>{"Door"}));
    EXPECT_EQ(browser.LastIndex(), 0);
    EXPECT_EQ(browser.Frames().size(), 30u);
    EXPECT_EQ(browser.CurrentFrame(), 2u);
    EXPECT_FALSE(browser.IsExpanded(0)) << "the frame rows went with the old list";
    EXPECT_EQ(browser.Buttons(), (TextureButtons{false, false, true, false, true}));

    // The filter does not look at the size column, or the x in "16 x 16" would match. With its row
    // gone the selection is dropped.
    EXPECT_EQ(browser.Refilter(TextureCategoryAll, ListFilter("x")),
              (TextureBrowser::Refiltered{-1, false}));
    EXPECT_EQ(browser.LastIndex(), -1);
    // Widening the filter again does not bring the lost selection back.
    EXPECT_EQ(browser.Refilter(TextureCategoryAll, {}), (TextureBrowser::Refiltered{-1, false}));
}

// Refiltering folds the animation, so a selected frame row no longer exists. The result gives the
// row of its animation with false, and the caller has to select that row itself.
TEST_F(Browser, AFrameRowsEntryIsItsAnimationWhichRefilteringSelectsAnew) {
    const DescriptionIndex descriptions(data);
    TextureBrowser browser(textures, descriptions);
    browser.ShowCategory(Walls);
    browser.ToggleFrames(0);
    ASSERT_TRUE(browser.Select(3)); // frame 3 of the door
    EXPECT_EQ(browser.Frames(), (std::vector<std::size_t>{7}));
    // The selected frame is texture 7, but the entry reported is the animation's first texture, 5.
    EXPECT_EQ(browser.SelectedEntry(), std::optional<std::size_t>(5));
    EXPECT_EQ(browser.Refilter(Walls, ListFilter("door")), (TextureBrowser::Refiltered{0, false}));
    // Nothing is selected after this, which is why selecting row 0 loads all 30 frames instead of
    // being taken as a repeat.
    EXPECT_EQ(browser.LastIndex(), -1);
    EXPECT_TRUE(browser.Select(0));
    EXPECT_EQ(browser.Frames().size(), 30u);
    EXPECT_EQ(browser.RowOfEntry(1), -1) << "the wall is filtered out";
}

// The list keeps the rows' texts from one showing to the next: a texture changed while its row
// was not listed (an undo of its replacement, say) shows its new size and marks when listed again.
TEST_F(Browser, ARowListedAgainShowsWhatChangedMeanwhile) {
    const DescriptionIndex descriptions(data);
    TextureBrowser browser(textures, descriptions);
    browser.ShowCategory(TextureCategoryAll);
    const std::string before = browser.Rows()[3].Text;
    EXPECT_EQ(before, TextureRowText(descriptions, textures[1], false));

    // No row was selected, hence -1. The step is here to take the wall off the list before it is
    // changed.
    EXPECT_EQ(browser.Refilter(TextureCategoryAll, ListFilter("key")).row, -1);
    TTexture& wall = textures[1];
    wall.Width = 32;
    wall.Header.Flags = FlagTransparent;
    wall.ReplacementData = std::vector<std::uint8_t>(32 * 64);
    browser.Refilter(TextureCategoryAll, {});
    ASSERT_EQ(browser.Rows()[3].Texture, 1u);
    EXPECT_EQ(browser.Rows()[3].Text, "Wall\t32 x 64\twall\tT\t\t\tR");

    // Only the replacement is taken back, so the R goes while the new width and the T stay.
    wall.ReplacementData.reset();
    browser.Refilter(TextureCategoryAll, ListFilter("wall"));
    EXPECT_EQ(browser.Rows()[0].Text, "Wall\t32 x 64\twall\tT\t\t\t");
}

namespace {

// Rows of equal size and of every mark, for the sorts.
class SortedBrowser : public Browser {
protected:
    // Replaces the textures of the base fixture. Key has 32 x 8 pixels and each animation frame 16
    // x 16, so all have 256 pixels, and the one replaced frame is the door's last.
    SortedBrowser() {
        textures = {Texture("key", 0, 32, 8), Texture("wall", 0, 64, 64, FlagTransparent)};
        AddAnimation(textures, "boost", 2); // 2, 3
        AddAnimation(textures, "door", 3);  // 4, 5, 6
        textures[6].ReplacementData = std::vector<std::uint8_t>(16 * 16);
    }

    // Main rows are given by entry name and frame rows by texture number, so one list shows both
    // the order and which frames lie under which row.
    std::vector<std::string> Names(const TextureBrowser& browser) const {
        std::vector<std::string> names;
        for (const TextureRow& row : browser.Rows()) {
            names.push_back(row.FrameRow ? "frame " + std::to_string(row.Texture)
                                         : textures[row.Texture].EntryName);
        }
        return names;
    }
};

} // namespace

TEST_F(SortedBrowser, AColumnSortsTheRowsTiesInTheListsOwnOrder) {
    const DescriptionIndex descriptions(data);
    TextureBrowser browser(textures, descriptions);
    using Order = std::vector<std::string>;
    // The order without a sort, which also settles ties: first by category, then by description.
    const Order own{"key", "boost", "door", "wall"};
    const struct {
        ListSort sort;
        Order expected;
    } cases[] = {
        {{}, own},
        {{TextureColumnDescription, false}, {"key", "door", "boost", "wall"}},
        // 256 pixels each but 16 wide before 32 wide, then 4,096 pixels.
        {{TextureColumnSize, false}, {"boost", "door", "key", "wall"}},
        {{TextureColumnSize, true}, {"wall", "key", "boost", "door"}},
        {{TextureColumnName, true}, {"wall", "key", "door", "boost"}},
        {{TextureColumnTransparent, true}, {"wall", "key", "boost", "door"}},
        {{TextureColumnAnimation, false}, {"key", "wall", "boost", "door"}},
        // The folded animation stands for its replaced frame.
        {{TextureColumnMarks, true}, {"door", "key", "boost", "wall"}},
        {{TextureColumnCategory, true}, {"door", "wall", "key", "boost"}},
    };
    for (const auto& c : cases) {
        // The sort is set first, and showing the category then lists the rows by it. Descending
        // reverses the column but not the ties: by size, boost stays before door in both
        // directions.
        browser.SetSort(c.sort);
        browser.ShowCategory(TextureCategoryAll);
        EXPECT_EQ(Names(browser), c.expected) << c.sort.column << " " << c.sort.descending;
    }
}

TEST_F(SortedBrowser, TheSortHoldsAcrossCategoriesAndFindsAndFramesStayUnderTheirRow) {
    const DescriptionIndex descriptions(data);
    TextureBrowser browser(textures, descriptions);
    browser.SetSort({TextureColumnName, true});
    browser.ShowCategory(Walls);
    EXPECT_EQ(Names(browser), (std::vector<std::string>{"wall", "door"}));
    browser.ShowCategory(TextureCategoryAll, ListFilter("o"));
    EXPECT_EQ(Names(browser), (std::vector<std::string>{"door", "boost"}));

    // The selected row stays selected at its place in the sorted rows.
    ASSERT_TRUE(browser.Select(1));
    // Boost was row 1 of the filtered list and is row 3 of the full one.
    EXPECT_EQ(browser.Refilter(TextureCategoryAll, {}), (TextureBrowser::Refiltered{3, true}));
    EXPECT_EQ(Names(browser), (std::vector<std::string>{"wall", "key", "door", "boost"}));

    // Frames keep their ascending order even though the names are sorted descending.
    browser.ToggleFrames(2);
    EXPECT_EQ(Names(browser), (std::vector<std::string>{"wall", "key", "door", "frame 4", "frame 5",
                                                        "frame 6", "boost"}));
    // The three frame rows of the door have pushed boost from row 3 down to row 6.
    browser.ToggleFrames(6);
    EXPECT_EQ(Names(browser), (std::vector<std::string>{"wall", "key", "door", "frame 4", "frame 5",
                                                        "frame 6", "boost", "frame 2", "frame 3"}));
}

TEST_F(SortedBrowser, AllEndsEachMainRowInItsCategory) {
    const DescriptionIndex descriptions(data);
    TextureBrowser browser(textures, descriptions);
    // The names are looked up by category number, so their order matters: Items is 0 and
    // Walls/Doors is 4.
    browser.SetCategoryNames({"Items", "Weapons/Ammo", "Cockpit info", "Floors/Ceilings",
                              "Walls/Doors", "Robot textures", "Effects", "Other"});
    browser.ShowCategory(TextureCategoryAll);
    ASSERT_EQ(browser.Rows().size(), 4u);
    // The category is an eighth column, and the empty ones before it keep their tabs so that it
    // stays in place.
    EXPECT_EQ(browser.Rows()[0].Text, "Blue key\t32 x 8\tkey\t\t\t\t\tItems");
    EXPECT_EQ(browser.Rows()[2].Text, "Door\t16 x 16\tdoor\t\t\tA\tR\tWalls/Doors");
    // A refreshed row keeps the column; frame rows and a category of its own have none.
    browser.RefreshRow(2);
    EXPECT_EQ(browser.Rows()[2].Text, "Door\t16 x 16\tdoor\t\t\tA\tR\tWalls/Doors");
    browser.ToggleFrames(2);
    // Row 5 is the third frame below row 2, texture 6, the one with the replacement.
    EXPECT_EQ(browser.Rows()[5].Text, "  Frame 3\t\t\t\t\t\tR");
    browser.ShowCategory(Walls);
    EXPECT_EQ(browser.Rows()[1].Text, "Wall\t64 x 64\twall\tT\t\t\t");
}
