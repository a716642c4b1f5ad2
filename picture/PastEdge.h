// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A 1:1 cut-out may reach past the right or the bottom edge of the imported picture (its offsets
// are never negative, so never past the left or the top one). What lies past the edge has no
// picture behind it: the fitted picture is white there, the stored bitmap holds the transparent
// index (255) there whatever the palette. The import dialog draws that part as the checkerboard
// of transparent pixels and says that it becomes transparent.

#include "picture/FitPicture.h"

#include <cstdint>
#include <vector>

namespace quorvel {

// The parts of the fitted picture (in its own pixels, 0,0 at its top left) that lie past the
// picture's edge for a (clamped) choice: none when stretched or when the cut-out lies inside;
// else the strip right of the edge over the whole height, then the strip below the edge left of
// it. Never overlapping, never empty.
std::vector<PixelRect> PastEdgeRects(std::int32_t pictureWidth, std::int32_t pictureHeight,
                                     const FitChoice& choice);

// The checkerboard's squares, in preview pixels.
inline constexpr std::int32_t CheckerSquare = 4;

// Whether the checkerboard is light (white) or dark (grey) at (x, y) of the preview (both 0 or
// more): light in the square at the top left corner, alternating across and down.
bool CheckerLight(std::int32_t x, std::int32_t y);

} // namespace quorvel
