// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour answers of one game palette, kept for every picture mapped into it: a command of
// quorvel-cli and an editor session each map all their pictures through one, so that the answer
// tables are set up once and each colour is searched once, whatever the number of pictures.

#include "picture/ColorMatch.h"

namespace quorvel {

class PaletteMapping {
public:
    explicit PaletteMapping(const ColorTable& palette);

    const ColorTable& Colors() const { return colors_; }
    // The nearest of all 256 entries: a picture without alpha.
    PaletteMatcher& All() { return all_; }
    // The nearest of the entries below the see-through and transparent ones: the opaque pixels
    // of a picture with alpha.
    PaletteMatcher& Opaque() { return opaque_; }

private:
    ColorTable colors_;
    PaletteMatcher all_;
    PaletteMatcher opaque_;
};

} // namespace quorvel
