#pragma once
// What the import dialog's preview shows: the new bitmap as OK stores it, centred in 320 x 200.

#include "formats/bmp/RgbPicture.h"
#include "picture/FitPicture.h"

#include <cstdint>

namespace quorvel {

// Whether pixel (x, y) of the new bitmap is shown as transparent: the transparent index in the
// stored bitmap (below half alpha, or index 255 of a game-palette file), or past the picture's
// edge.
bool ShownTransparent(const FittedImport& fitted, std::int32_t x, std::int32_t y);

// The colours of the checkerboard that marks transparent pixels (CheckerLight of the preview's
// pixel).
inline constexpr RgbQuad CheckerLightColor{255, 255, 255, 0};
inline constexpr RgbQuad CheckerDarkColor{192, 192, 192, 0};

// The 320 x 200 preview: white, the new bitmap at PreviewRect, and a black frame one pixel
// outside it (where that lies inside the preview). Each pixel of the new bitmap is its fitted
// colour, or the checkerboard where it is ShownTransparent.
RgbPicture ImportPreview(const FittedImport& fitted);

} // namespace quorvel
