// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The BMP file of a bitmap's body made without a picture in between, for an export of thousands
// of bitmaps: decoding into a picture filled with the unset index and copying it into the file
// took three passes over the pixels more than the decoding itself.

#include "formats/InputFault.h"
#include "formats/bmp/ColorTable.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

// Makes in `file` exactly DIBFileBytes of BuildTextureDIB(body, width, height, compressed,
// colors, wideRowSizes): the body is decoded straight into the file's pixel rows, and `file` (a
// buffer kept from one bitmap to the next) is not cleared first. Returns BuildTextureDIB's fault;
// the file then holds what was decoded until the fault and the unset index behind it, as the
// picture does.
Checked TextureBmpFile(std::span<const std::uint8_t> body, std::uint16_t width,
                       std::uint16_t height, bool compressed, bool wideRowSizes,
                       const ColorTable& colors, std::vector<std::uint8_t>& file);

} // namespace quorvel
