// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tab stops of the list box with columns: rows are tab-separated texts, each column starts at the
// next tab stop behind the text before it. Stops are given in dialog units (a quarter of the
// list font's average character width each).

#include <vector>

namespace quorvel {

// Dialog units to pixels for a font whose dialog base unit (average character width) is
// baseUnitX pixels, rounded to the nearest pixel.
int DialogUnitsToPixels(int dialogUnits, int baseUnitX);

// The dialog base unit of a font from the width of the 52 letters "a".."z", "A".."Z" set in it.
int DialogBaseUnitFromAlphabet(int alphabetWidth);

struct TabLayout {
    std::vector<int> stops; // pixel positions, in order
    int defaultSpacing = 0; // spacing of the stops behind the last one (multiples of it)
};

// The layout for the stops in dialog units. One stop means stops at every multiple of it; no stop
// or more than one leaves the columns behind the last stop at multiples of eight average
// characters (averageCharWidth pixels each).
TabLayout MakeTabLayout(const std::vector<int>& dialogUnitStops, int baseUnitX,
                        int averageCharWidth);

// The left edges of the row's columns, given the pixel width of each column's text. The first
// column starts at 0; a column whose text reaches a stop moves on to the next stop behind it.
std::vector<int> ColumnPositions(const std::vector<int>& columnWidths, const TabLayout& layout);

// One column of a row as the list draws it.
struct ColumnCell {
    int Left = 0;
    int Width = 0;       // of the text as drawn
    bool Elided = false; // the text is cut short (and ends in an ellipsis)

    friend bool operator==(const ColumnCell&, const ColumnCell&) = default;
};

// The row's columns with the tab stops kept: a text that fits before the next stop stands where
// ColumnPositions puts it; one that would reach the next stop (and so push every column behind it
// onto later stops, under the wrong titles) is cut to end `gap` pixels before that stop instead,
// and the columns behind it keep their stops. Columns behind the last stop are never cut.
std::vector<ColumnCell> FittedColumns(const std::vector<int>& columnWidths, const TabLayout& layout,
                                      int gap);

} // namespace quorvel
