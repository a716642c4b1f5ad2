// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the import dialog's preview shows: the new bitmap as OK stores it, centred in 320 x 200.

#include "formats/bmp/RgbPicture.h"
#include "picture/FitPicture.h"
#include "picture/PixelMarks.h"

#include <cstdint>

namespace quorvel {

// How pixel (x, y) of the new bitmap is marked in the preview: by its stored index (255 below
// half alpha or for index 255 of a game-palette file, 254 for a see-through pixel), and as
// transparent wherever the cut-out lies past the picture's edge.
PixelMark ShownMark(const FittedImport& fitted, std::int32_t x, std::int32_t y);

// The 320 x 200 preview: white, the new bitmap at PreviewRect, and a black frame one pixel
// outside it (where that lies inside the preview). Each pixel of the new bitmap is the colour of
// its stored index, or the pattern of its ShownMark laid out in preview pixels.
RgbPicture ImportPreview(const FittedImport& fitted);

} // namespace quorvel
