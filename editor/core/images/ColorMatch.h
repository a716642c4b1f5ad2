#pragma once
// Nearest-colour search in the game palette, as the BMP import does it.

#include "formats/bmp/ColorTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvel {

// The index of the nearest entry of `palette`: every component is halved (0..127) first, the
// distance is the sum of the squared differences (unsigned 16-bit), the first entry with the
// smallest distance wins, and 255 is the answer when none is nearer than 32,768. Only the first
// `entries` entries take part.
std::uint8_t NearestPaletteIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                 const ColorTable& palette, std::size_t entries = 256);

// Game palette index for each colour index of a file.
using ColorMap = std::array<std::uint8_t, 256>;

// Entry i of `fileColors` mapped to its nearest palette colour, the rest of the map the identity
// (which is the whole map for a file without a colour table).
ColorMap MapSourceColors(std::span<const RgbQuad> fileColors, const ColorTable& palette);

} // namespace quorvel
