// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures that say which pixels are transparent: by alpha, or by carrying the game palette's
// own indices.

#include "formats/bmp/Dib.h"
#include "formats/bmp/RgbPicture.h"
#include "formats/pig/TextureBody.h"
#include "picture/PaletteMapping.h"

#include <cstdint>
#include <vector>

namespace quorvel {

// Opaque pixels take the entries below the game's two special ones, the see-through index (254)
// and the transparent index (255).
inline constexpr std::size_t OpaqueEntries = SeeThroughIndex;

// The index of one pixel of a picture with alpha: 255 below half alpha, else the nearest of the
// opaque entries (255 would be transparent, so a degenerate palette with nothing near enough
// gives entry 0 instead).
std::uint8_t AlphaPixelIndex(const RgbQuad& pixel, const ColorTable& palette);

// The game-palette DIB of a picture with alpha, pixel by pixel by AlphaPixelIndex.
Dib AlphaMappedDib(const RgbPicture& picture, PaletteMapping& mapping);

// True for a palette picture whose every palette entry is the game palette's entry of the same
// index: its indices need no mapping.
bool HasPaletteOf(const RgbPicture& picture, const ColorTable& palette);

// A game-palette DIB of width x height indices, top row first.
Dib IndexedDib(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& indices,
               const ColorTable& palette);

} // namespace quorvel
