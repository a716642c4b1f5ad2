// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/TabStops.h"

#include <algorithm>

namespace quorvel {

int DialogUnitsToPixels(int dialogUnits, int baseUnitX) {
    const long long product = static_cast<long long>(dialogUnits) * baseUnitX;
    // Integer division cuts toward zero, so the half must carry the product's sign: 5 units at 7
    // pixels give (35 + 2) / 4 = 9, and -5 units give -9.
    const long long half = product >= 0 ? 2 : -2;
    return static_cast<int>((product + half) / 4);
}

// Dividing by 26 leaves twice the average width, and adding 1 before halving rounds it: 390 / 26 =
// 15, then (15 + 1) / 2 = 8.
int DialogBaseUnitFromAlphabet(int alphabetWidth) {
    return (alphabetWidth / 26 + 1) / 2;
}

TabLayout MakeTabLayout(const std::vector<int>& dialogUnitStops, int baseUnitX,
                        int averageCharWidth) {
    TabLayout layout;
    if (dialogUnitStops.size() == 1) {
        layout.defaultSpacing = DialogUnitsToPixels(dialogUnitStops.front(), baseUnitX);
        return layout;
    }
    layout.defaultSpacing = 8 * averageCharWidth;
    for (const int stop : dialogUnitStops) {
        layout.stops.push_back(DialogUnitsToPixels(stop, baseUnitX));
    }
    return layout;
}

std::vector<int> ColumnPositions(const std::vector<int>& columnWidths, const TabLayout& layout) {
    std::vector<int> positions;
    int x = 0;
    std::size_t nextStop = 0;
    for (std::size_t column = 0; column < columnWidths.size(); ++column) {
        positions.push_back(x);
        const int end = x + columnWidths[column];
        while (nextStop < layout.stops.size() && layout.stops[nextStop] <= end) {
            ++nextStop;
        }
        if (nextStop < layout.stops.size()) {
            x = layout.stops[nextStop];
        } else if (layout.defaultSpacing > 0) {
            // The multiples count from 0, not from the last stop, and a text ending on one moves
            // to the next: with spacing 56, end 55 gives 56 and end 56 gives 112.
            x = (end / layout.defaultSpacing + 1) * layout.defaultSpacing;
        } else {
            x = end;
        }
    }
    return positions;
}

std::vector<ColumnCell> FittedColumns(const std::vector<int>& columnWidths, const TabLayout& layout,
                                      int gap) {
    std::vector<ColumnCell> cells;
    int x = 0;
    std::size_t nextStop = 0;
    for (const int width : columnWidths) {
        // Stops are passed by the column's left edge, not by its text's end as in ColumnPositions,
        // so a long text cannot use up a later column's stop. With stops 40 and 80, gap 4 and
        // widths 50 and 10, the first cell is cut to 36 at 0 and the second stands whole at 40.
        while (nextStop < layout.stops.size() && layout.stops[nextStop] <= x) {
            ++nextStop;
        }
        const int end = x + width;
        if (nextStop < layout.stops.size()) {
            const int stop = layout.stops[nextStop];
            if (end >= stop) {
                // A gap wider than the column would give a negative width; the cell is then 0
                // wide.
                cells.push_back({x, std::max(0, stop - gap - x), true});
            } else {
                cells.push_back({x, width, false});
            }
            x = stop;
            continue;
        }
        cells.push_back({x, width, false});
        x = layout.defaultSpacing > 0 ? (end / layout.defaultSpacing + 1) * layout.defaultSpacing
                                      : end;
    }
    return cells;
}

} // namespace quorvel
