// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/thumbnails/ThumbnailCells.h"

#include "editor/core/thumbnails/FrameCycles.h"
#include "testkit/ManagerFixtures.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

class Cells : public ::testing::Test {
protected:
    // 0 "key"; 1, 2, 3 "boost" frames 1 to 3 given out of order (65, 64, 66); 4 "wall".
    std::vector<TTexture> textures = Make();
    ThumbnailCells cells{textures};

    static std::vector<TTexture> Make() {
        std::vector<TTexture> t{Texture("key")};
        t.push_back(Texture("boost", FrameFirst + 1, 16, 16));
        t.push_back(Texture("boost", FrameFirst, 16, 16));
        t.push_back(Texture("BOOST", FrameFirst + 2, 16, 16));
        t.push_back(Texture("wall"));
        return t;
    }
};

TEST_F(Cells, OneCellPerRowInTheListsOrderAnAnimationWithEveryFrame) {
    cells.SetRows({{"", 4, false}, {"", 2, false}, {"", 0, false}});
    EXPECT_EQ(cells.Cells(),
              (std::vector<ThumbnailCell>{{{4}, "wall"}, {{2, 1, 3}, "boost"}, {{0}, "key"}}));

    // An expanded animation's frame rows: each its own frame, numbered.
    cells.SetRows({{"", 2, false}, {"", 2, true}, {"", 1, true}, {"", 3, true}});
    EXPECT_EQ(cells.Cells(), (std::vector<ThumbnailCell>{{{2, 1, 3}, "boost"},
                                                         {{2}, "boost frame 1"},
                                                         {{1}, "boost frame 2"},
                                                         {{3}, "BOOST frame 3"}}));
}

TEST_F(Cells, ARowOfNoTextureIsRefusedAndTheCellsStay) {
    cells.SetRows({{"", 0, false}});
    EXPECT_THROW(cells.SetRows({{"", 4, false}, {"", 5, false}}), std::out_of_range);
    EXPECT_EQ(cells.Cells(), (std::vector<ThumbnailCell>{{{0}, "key"}}));
}

TEST_F(Cells, SelectedOrHoveredAnimationsCycleTheRestShowTheirFirstFrame) {
    cells.SetRows({{"", 0, false}, {"", 2, false}, {"", 2, false}});
    FrameCycles cycles(cells);
    // Row 0 has one frame and row 9 is past the cells: neither runs.
    EXPECT_TRUE(cycles.SetActive({0, 1, 9}).empty());
    EXPECT_TRUE(cycles.Running());
    EXPECT_FALSE(cycles.IsRunning(0));
    EXPECT_EQ(cycles.Tick(), (std::vector<int>{1}));
    EXPECT_EQ(cycles.FrameOf(1), 1u);

    // Row 1 keeps its frame while it stays active; row 2 starts at its first.
    EXPECT_TRUE(cycles.SetActive({1, 2}).empty());
    EXPECT_EQ(cycles.Tick(), (std::vector<int>{1, 2}));
    EXPECT_EQ(cycles.FrameOf(1), 2u);
    EXPECT_EQ(cycles.FrameOf(2), 1u);
    cycles.Tick();
    EXPECT_EQ(cycles.FrameOf(1), 0u); // back to the first after the last
    EXPECT_EQ(cycles.FrameOf(2), 2u);

    // Row 1 stops at its first frame already: only row 2 has to be drawn again.
    EXPECT_EQ(cycles.SetActive({}), (std::vector<int>{2}));
    EXPECT_FALSE(cycles.Running());
    EXPECT_EQ(cycles.FrameOf(2), 0u);
    EXPECT_TRUE(cycles.Tick().empty());
}

} // namespace
