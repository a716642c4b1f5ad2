// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the import dialog's preview shows: the new bitmap as OK stores it, centred in 320 x 200.

#include "formats/bmp/RgbPicture.h"
#include "picture/FitPicture.h"
#include "picture/PixelMarks.h"

#include <cstdint>

namespace quorvel {

// The 320 x 200 preview: white, the new bitmap at PreviewRect, and a black frame one pixel
// outside it (where that lies inside the preview). Each pixel of the new bitmap is the colour of
// its stored index, or the pattern of its mark (MarkOfIndex: 255 below half alpha,
// for index 255 of a game-palette file and past the picture's edge; 254 for a see-through pixel)
// laid out in preview pixels.
RgbPicture ImportPreview(const FittedImport& fitted);

} // namespace quorvel
