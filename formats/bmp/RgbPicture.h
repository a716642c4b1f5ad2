// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture of plain colours, as the import dialog shows the BMP file the user picked: the
// platform's reading of that file, and the fitted picture handed on to the colour mapping.

#include "formats/InputFault.h"
#include "formats/bmp/ColorTable.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

struct RgbPicture {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<RgbQuad> Pixels; // Width x Height, top row first
    // Set when the file carries alpha: each pixel's `reserved` is then its alpha (255 opaque).
    bool HasAlpha = false;
    // A palette file's colour table and each pixel's index into it (empty for other files).
    std::vector<RgbQuad> Palette{};
    std::vector<std::uint8_t> Indices{};

    const RgbQuad& At(std::int32_t x, std::int32_t y) const {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(x)];
    }
};

// True for the BMP files that keep their colour table and indices in the picture: 8 bits a
// pixel and all 256 entries, as every bitmap is exported. Such a file whose table is the game
// palette is imported index for index, so that two entries of the same colour never swap.
// Smaller tables and fewer bits are taken by their colours alone.
bool CarriesIndices(std::uint16_t bits, std::size_t tableEntries);

// Reads a BMP file that passed IsWindowsBMP the way a picture viewer does: the colours-used
// field and the pixel offset are honoured, either row order is read, a colour index beyond the
// colour table is black. A file that CarriesIndices has its table as Palette (the reserved
// bytes 0) and its indices as Indices. Files beyond the uncompressed 1/4/8/24-bit ones with a
// 40-byte header are read by DecodeBmpPicture. A file that cannot be read gives the fault of
// BmpRows::Open or DecodeBmpPicture; one that ends before its rows throws DataError "Read beyond
// end of file".
Parsed<RgbPicture> ReadBmpPicture(std::span<const std::uint8_t> file);

} // namespace quorvel
