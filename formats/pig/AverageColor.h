// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The average colour of a bitmap as the later game's header stores it: one palette index that
// stands for the whole picture (the game draws a bitmap far away in it).
//
// The rule: the mean red, green and blue of the picture's opaque pixels (every index but 255,
// transparent, and 254, see-through) in the picture's colour table, and the index among 0..253
// nearest to it (the least sum of squared differences; the lowest index of equals). A picture
// without opaque pixels gives 0.

#include "formats/bmp/Dib.h"

#include <cstdint>

namespace quorvel {

std::uint8_t AverageColorOf(const Dib& dib);

} // namespace quorvel
