// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows BMP file of an 8-bit DIB: the 14-byte file header ("BM", file size, two reserved
// words, pixel offset 54 + colour table), the 40-byte info header, the colour table and the pixel
// array as they are.

#include "formats/bmp/Dib.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

inline constexpr std::size_t BMPFileHeaderSize = 14;
// File header plus info header: where the colour table starts.
inline constexpr std::size_t BMPHeadersSize = BMPFileHeaderSize + DIBHeaderSize;

std::vector<std::uint8_t> DIBFileBytes(const Dib& dib);

// The BMP file of an 8-bit picture whose pixel array the caller writes in place: `file` is sized
// to the headers, the colour table and `pixelBytes`, the headers and table are written at its
// start, and the pixel array behind them is returned. Bytes `file` already held there are left
// as they are: a buffer reused for pictures of one size is never cleared first.
std::span<std::uint8_t> DIBFileFrame(const DibHeader& header, const ColorTable& colors,
                                     std::size_t pixelBytes, std::vector<std::uint8_t>& file);

} // namespace quorvel
