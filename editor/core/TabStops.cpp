#include "editor/core/TabStops.h"

namespace quorvel {

int DialogUnitsToPixels(int dialogUnits, int baseUnitX) {
    const long long product = static_cast<long long>(dialogUnits) * baseUnitX;
    const long long half = product >= 0 ? 2 : -2;
    return static_cast<int>((product + half) / 4);
}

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
            x = (end / layout.defaultSpacing + 1) * layout.defaultSpacing;
        } else {
            x = end;
        }
    }
    return positions;
}

} // namespace quorvel
