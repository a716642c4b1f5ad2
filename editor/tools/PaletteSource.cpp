// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/PaletteSource.h"

namespace quorvel::tools {

// Cube entries come first, with blue changing fastest, so a colour sits at index r * 36 + g * 6 +
// b; SampleArt.cpp computes its pixels by this order. The greys fill 216 to 255.
Palette OwnPalette() {
    Palette palette{};
    std::size_t at = 0;
    const auto put = [&](int red, int green, int blue) {
        palette[at++] = static_cast<std::uint8_t>(red);
        palette[at++] = static_cast<std::uint8_t>(green);
        palette[at++] = static_cast<std::uint8_t>(blue);
    };
    constexpr int levels = 6;
    for (int r = 0; r < levels; ++r) {
        for (int g = 0; g < levels; ++g) {
            for (int b = 0; b < levels; ++b) {
                // Whole-number scaling of levels 0 to 5 onto 0 to 63: level 3 gives 189 / 5 = 37.
                put(r * 63 / (levels - 1), g * 63 / (levels - 1), b * 63 / (levels - 1));
            }
        }
    }
    constexpr int greys = 256 - levels * levels * levels;
    for (int i = 0; i < greys; ++i) {
        const int grey = i * 63 / (greys - 1);
        put(grey, grey, grey);
    }
    return palette;
}

} // namespace quorvel::tools
