// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PNG files over bytes: the 8-bit palette file of a game-palette picture, and the reading of any
// PNG into plain colours (with its alpha), or into its palette indices for a palette file.

#include "formats/InputFault.h"
#include "formats/bmp/Dib.h"
#include "formats/bmp/RgbPicture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

// True when the bytes start with the PNG signature.
bool IsPngFile(std::span<const std::uint8_t> file);

// An 8-bit palette PNG of `dib` with its 256 colours, index 255 marked fully transparent in the
// transparency chunk (every other entry opaque), so that palette-keeping editors keep the indices.
std::vector<std::uint8_t> DibPngBytes(const Dib& dib);

// The picture of a PNG file: for a palette file its palette and indices as well. Any colour type
// and bit depth is read; 16-bit channels are scaled to 8 bits. HasAlpha is set when the file has
// an alpha channel or a transparency chunk. A file the library cannot read gives the fault "This
// PNG file cannot be read: " and the library's reason (a file cut short among them), a picture
// whose 8-bit copy would pass 2 GB "Bitmap too large".
Parsed<RgbPicture> ReadPngPicture(std::span<const std::uint8_t> file);

} // namespace quorvel
