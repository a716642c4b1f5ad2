// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the editor shows the game's two special palette indices wherever it draws a bitmap: the
// transparent index (255) as a grey and white checkerboard, the see-through index (254) as
// magenta diagonal hatching. Their colours in the palette say nothing (the bundled palette's 255
// is near-white and cannot be told from white), so both are drawn as patterns, laid out in
// screen pixels rather than picture pixels: they read the same at every zoom.

#include "formats/bmp/ColorTable.h"

#include <cstdint>

namespace quorvel {

enum class PixelMark { None, SeeThrough, Transparent };

PixelMark MarkOfIndex(std::uint8_t index);

inline constexpr RgbQuad CheckerLightColor{255, 255, 255, 0};
inline constexpr RgbQuad CheckerDarkColor{192, 192, 192, 0};
inline constexpr RgbQuad HatchStripeColor{192, 0, 192, 0};
inline constexpr RgbQuad HatchGapColor{255, 176, 255, 0};

// The hatching's stripes run from bottom left to top right, this many screen pixels wide, with
// gaps as wide between them.
inline constexpr std::int32_t HatchStripe = 2;

// Whether screen pixel (x, y) (both 0 or more, counted from the pattern's top left corner) lies
// on a stripe of the hatching.
bool HatchStripeAt(std::int32_t x, std::int32_t y);

// The colour of a pixel with `mark` drawn at screen pixel (x, y) of the pattern: the
// checkerboard (CheckerLight) for a transparent one, the hatching for a see-through one. A pixel
// without a mark has no pattern: std::invalid_argument.
RgbQuad MarkColour(PixelMark mark, std::int32_t x, std::int32_t y);

} // namespace quorvel
