// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fitting an imported picture to the size of the bitmap it replaces, as the import dialog's OK
// does it and as a script can do it without the dialog: the same choices give the same bitmap.

#include "formats/bmp/Dib.h"
#include "formats/bmp/RgbPicture.h"
#include "formats/pig/PigFormat.h"
#include "picture/PaletteMapping.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace quorvel {

// The first game's limits for the new size, also the size of the dialog's preview.
inline constexpr std::int32_t MaxFitWidth = 320;
inline constexpr std::int32_t MaxFitHeight = 200;

// The largest new size for a bitmap of a resource file: the first game's stays within 320 x 200;
// the later game's headers hold 12 bits a side (a byte and the size extension's 4 bits).
struct FitLimits {
    std::int32_t Width = MaxFitWidth;
    std::int32_t Height = MaxFitHeight;
};
inline constexpr FitLimits LaterGameFitLimits{4095, 4095};
FitLimits FitLimitsOf(HeaderLayout layout);

struct FitChoice {
    std::int32_t Width = 1;   // 1..FitLimits::Width of the target
    std::int32_t Height = 1;  // 1..FitLimits::Height of the target
    bool Stretched = true;    // the whole picture scaled to the size, else a 1:1 cut-out
    std::int32_t XOffset = 0; // 0..MaxFitOffset, the cut-out's left edge in the picture
    std::int32_t YOffset = 0; // 0..MaxFitOffset, its top edge
};

// A cut-out may start anywhere in a picture of any size, and beyond it (all of it then lies past
// the edge); the bound only keeps an offset plus a size within 32 bits.
inline constexpr std::int32_t MaxFitOffset =
    std::numeric_limits<std::int32_t>::max() - LaterGameFitLimits.Width;

// The choice with every value clamped into its range, the size to the largest any resource file
// holds: the callers keep the size within the limits of the bitmap it replaces.
FitChoice ClampFitChoice(const FitChoice& choice);

// Left, top, right, bottom (right and bottom exclusive).
struct PixelRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Stretched: the whole picture. Otherwise the cut-out of the chosen size at the chosen offset.
PixelRect SourceRect(std::int32_t pictureWidth, std::int32_t pictureHeight,
                     const FitChoice& choice);

// Where the new bitmap lies in the 320 x 200 preview: its size, centred.
PixelRect PreviewRect(const FitChoice& choice);

// `source` of `picture` copied into a new picture of width x height, each new pixel taking the
// source pixel nearest to its centre; parts of `source` outside the picture are white.
RgbPicture CopyStretched(const RgbPicture& picture, const PixelRect& source, std::int32_t width,
                         std::int32_t height);

// The palette indices of a palette picture fitted as FitPicture fits its colours, `outside`
// where the fit reaches beyond the picture.
std::vector<std::uint8_t> FitIndices(const RgbPicture& picture, const FitChoice& choice,
                                     std::uint8_t outside);

// The fitted picture of a (clamped) choice: SourceRect copied into the whole new picture.
RgbPicture FitPicture(const RgbPicture& picture, const FitChoice& choice);

// An imported picture fitted to the new bitmap: the colours of the fit, the parts of it past the
// picture's edge, and the game-palette bitmap that OK stores, all made at once from one choice.
// The import dialog draws its preview from it (ImportPreview) and stores `Stored`, so what the
// preview shows is what the replacement becomes.
struct FittedImport {
    FitChoice Choice;                // clamped
    RgbPicture Picture;              // FitPicture of the choice
    std::vector<PixelRect> PastEdge; // PastEdgeRects of the choice
    Dib Stored;                      // ready for EncodeTextureBody
};

// The fit of `picture` by `choice` in the game palette of `mapping`. A palette picture whose
// palette is the game palette keeps its indices; a picture with alpha is mapped by
// AlphaMappedDib; any other pixel by pixel to the nearest of all 256 entries
// (NearestPaletteIndex). Pixels past the picture's edge are the transparent index (255).
FittedImport FitImportedPicture(const RgbPicture& picture, const FitChoice& choice,
                                PaletteMapping& mapping);

// The same for one picture alone, its mapping made for it: a caller that maps several pictures
// into one palette keeps one PaletteMapping for all of them.
FittedImport FitImportedPicture(const RgbPicture& picture, const FitChoice& choice,
                                const ColorTable& palette);

} // namespace quorvel
