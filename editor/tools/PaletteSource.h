// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The palette a data file gets when it is built without the game's (no --palette or --hog): one
// of our own. The game's palette itself is read by formats/palette/Palette.h.

#include "formats/palette/Palette.h"

namespace quorvel::tools {

// A 6 x 6 x 6 colour cube, then a ramp of 40 greys, all in 6-bit values.
Palette OwnPalette();

} // namespace quorvel::tools
