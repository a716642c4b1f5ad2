#pragma once
// PNG files over bytes: the 8-bit palette file of a game-palette picture, and the reading of any
// PNG into plain colours (with its alpha), or into its palette indices for a palette file.

#include "formats/bmp/Dib.h"
#include "formats/bmp/RgbPicture.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace quorvel {

// True when the bytes start with the PNG signature.
bool IsPngFile(std::span<const std::uint8_t> file);

// An 8-bit palette PNG of `dib` with its 256 colours, index 255 marked fully transparent in the
// transparency chunk (every other entry opaque), so that palette-keeping editors keep the indices.
std::vector<std::uint8_t> DibPngBytes(const Dib& dib);

// The picture of a PNG file: for a palette file its palette and indices as well. Any colour type
// and bit depth is read; 16-bit channels are scaled to 8 bits. HasAlpha is set when the file has
// an alpha channel or a transparency chunk. A file the library cannot read gives its reason.
std::variant<RgbPicture, std::string> ReadPngPicture(std::span<const std::uint8_t> file);

} // namespace quorvel
