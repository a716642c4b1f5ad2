// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/TabStops.h"

#include <gtest/gtest.h>

namespace {

using quorvel::ColumnPositions;
using quorvel::MakeTabLayout;

TEST(TabStops, DialogUnitsAreQuartersOfTheBaseUnit) {
    EXPECT_EQ(quorvel::DialogUnitsToPixels(128, 6), 192);
    EXPECT_EQ(quorvel::DialogUnitsToPixels(2, 7), 4) << "3.5 rounds up";
    EXPECT_EQ(quorvel::DialogUnitsToPixels(1, 5), 1) << "1.25 rounds down";
    // 52 letters 312 pixels wide: (312 / 26 + 1) / 2 = 6.
    EXPECT_EQ(quorvel::DialogBaseUnitFromAlphabet(312), 6);
}

TEST(TabStops, ColumnsStartAtTheStopsBehindTheirTexts) {
    // Base unit 8: the stops 128, 168, 208 land at 256, 336, 416 pixels.
    const auto layout = MakeTabLayout({128, 168, 208}, 8, 7);
    EXPECT_EQ(layout.stops, (std::vector<int>{256, 336, 416}));
    EXPECT_EQ(ColumnPositions({100, 20, 20, 10}, layout), (std::vector<int>{0, 256, 336, 416}));
    // A text that reaches a stop moves its follower to the next stop.
    EXPECT_EQ(ColumnPositions({256, 5}, layout), (std::vector<int>{0, 336}));
    EXPECT_EQ(ColumnPositions({300, 90, 5}, layout), (std::vector<int>{0, 336, 448}))
        << "behind the last stop: the next multiple of eight average characters (56)";
    // Surplus columns go on at the default spacing.
    EXPECT_EQ(ColumnPositions({10, 10, 10, 10, 10, 10}, layout),
              (std::vector<int>{0, 256, 336, 416, 448, 504}));
    EXPECT_EQ(ColumnPositions({123}, layout), (std::vector<int>{0})) << "no tab: one column";
}

TEST(TabStops, OneStopRepeatsAtEveryMultiple) {
    const auto layout = MakeTabLayout({20}, 8, 7);
    EXPECT_TRUE(layout.stops.empty());
    EXPECT_EQ(layout.defaultSpacing, 40);
    EXPECT_EQ(ColumnPositions({10, 45, 0, 1}, layout), (std::vector<int>{0, 40, 120, 160}));
}

TEST(TabStops, WithoutStopsEightAverageCharacters) {
    const auto layout = MakeTabLayout({}, 8, 6);
    EXPECT_EQ(ColumnPositions({10, 60}, layout), (std::vector<int>{0, 48}));
    EXPECT_EQ(ColumnPositions({10, 60, 1}, layout), (std::vector<int>{0, 48, 144}));
}

TEST(TabStops, FittedColumnsCutOnlyATextThatWouldReachTheNextStop) {
    using quorvel::ColumnCell;
    using quorvel::FittedColumns;
    const auto layout = MakeTabLayout({128, 168, 208}, 8, 7); // 256, 336, 416
    // Texts that fit stand where ColumnPositions puts them, uncut and whole.
    for (const std::vector<int>& widths :
         {std::vector<int>{100, 20, 20, 10}, std::vector<int>{255, 79, 0, 200},
          std::vector<int>{0, 0, 0, 0, 0, 0}}) {
        const std::vector<ColumnCell> cells = FittedColumns(widths, layout, 3);
        std::vector<int> lefts;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            lefts.push_back(cells[i].Left);
            EXPECT_EQ(cells[i].Width, widths[i]);
            EXPECT_FALSE(cells[i].Elided);
        }
        EXPECT_EQ(lefts, ColumnPositions(widths, layout));
    }
    // Reaching the stop (256) or passing it: cut to end 3 pixels before it; the followers keep
    // their stops.
    EXPECT_EQ(FittedColumns({256, 5, 90, 5}, layout, 3),
              (std::vector<ColumnCell>{
                  {0, 253, true}, {256, 5, false}, {336, 77, true}, {416, 5, false}}));
    EXPECT_EQ(FittedColumns({900, 5}, layout, 3),
              (std::vector<ColumnCell>{{0, 253, true}, {256, 5, false}}));
    // Behind the last stop nothing is cut: the default spacing goes on.
    EXPECT_EQ(
        FittedColumns({1, 1, 1, 300, 5}, layout, 3),
        (std::vector<ColumnCell>{
            {0, 1, false}, {256, 1, false}, {336, 1, false}, {416, 300, false}, {728, 5, false}}));
}

} // namespace
