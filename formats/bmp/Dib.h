// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Device-independent bitmaps: the 40-byte Windows info header, a colour table and the pixel
// array, rows padded to a multiple of 4 bytes and stored bottom row first.

#include "formats/bmp/ColorTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

inline constexpr std::size_t DIBHeaderSize = 40;

// The info header, field by field (BITMAPINFOHEADER).
struct DibHeader {
    std::uint32_t Size = DIBHeaderSize;
    std::int32_t Width = 0;
    std::int32_t Height = 0; // positive: bottom-up rows
    std::uint16_t Planes = 0;
    std::uint16_t BitCount = 0;
    std::uint32_t Compression = 0;
    std::uint32_t SizeImage = 0;
    std::int32_t XPelsPerMeter = 0;
    std::int32_t YPelsPerMeter = 0;
    std::uint32_t ClrUsed = 0;
    std::uint32_t ClrImportant = 0;

    std::array<std::uint8_t, DIBHeaderSize> Encode() const;
    static DibHeader Decode(std::span<const std::uint8_t, DIBHeaderSize> bytes);

    friend bool operator==(const DibHeader&, const DibHeader&) = default;
};

// An 8-bit picture: header, 256 colours, pixel array of Header.SizeImage bytes.
struct Dib {
    DibHeader Header;
    ColorTable Colors{};
    std::vector<std::uint8_t> Pixels;

    // Palette index of pixel (x, y), y counted from the top row.
    std::uint8_t PixelAt(std::int32_t x, std::int32_t y) const;
};

// Colour-table entries: ClrUsed (its low 16 bits) when above 0, else 2, 16 or 256 for 1, 4 or 8
// bits per pixel, 0 for any other bit count.
std::uint32_t DIBColorCount(const DibHeader& header);

// DIBColorCount x 4 bytes.
std::uint32_t DIBColorTableSize(const DibHeader& header);

// Bytes of one pixel row `bits` wide, padded to whole 32-bit words.
std::uint32_t DIBRowBytes(std::uint32_t bits);

// Clears the header and sets size 40, the dimensions, 1 plane, the bit count (1, 4, 8 or 24: the
// smallest that holds `requestedBits`), no compression and the image size.
void FillDIBHeader(DibHeader& header, std::int32_t width, std::int32_t height,
                   std::uint16_t requestedBits);

// Byte offset of pixel (x, y), y from the top, in the pixel array of an 8-bit bottom-up DIB.
std::size_t DIBPixelOffset(const DibHeader& header, std::int32_t x, std::int32_t y);

} // namespace quorvel
