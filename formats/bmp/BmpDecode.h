// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the BMP files of today's picture editors into plain colours: info headers of 40, 52, 56,
// 108 and 124 bytes, 1/4/8/24-bit rows, RLE8 and RLE4 (with their end-of-line, end-of-bitmap and
// delta codes), 16- and 32-bit rows with or without bit fields, either row order.

#include "formats/bmp/RgbPicture.h"

#include <cstdint>
#include <span>

namespace quorvel {

// Compression codes of the info header.
inline constexpr std::uint32_t BmpUncompressed = 0;
inline constexpr std::uint32_t BmpRle8 = 1;
inline constexpr std::uint32_t BmpRle4 = 2;
inline constexpr std::uint32_t BmpBitFields = 3;
inline constexpr std::uint32_t BmpAlphaBitFields = 6;

// The picture of a file that passed IsWindowsBMP, or the fault that it cannot be read (the texts
// of BmpRows::Open). A 32-bit file has alpha only when it declares an alpha mask; pixels an RLE
// file skips take colour 0 of its table. A file that ends before its colour table or rows throws
// DataError "Read beyond end of file".
Parsed<RgbPicture> DecodeBmpPicture(std::span<const std::uint8_t> file);

} // namespace quorvel
