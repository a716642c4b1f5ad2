// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture files the editor exchanges with other tools: BMP and PNG, written by the file's
// extension and read by their content.

#include "formats/InputFault.h"
#include "formats/bmp/Dib.h"
#include "formats/bmp/RgbPicture.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

// True when the path ends in ".png", without regard to case.
bool IsPngPath(const std::string& path);

// The file of a game-palette picture: a palette PNG for a path IsPngPath takes, else a BMP.
std::vector<std::uint8_t> PictureFileBytes(const std::string& path, const Dib& dib);

// The picture of a PNG or BMP file, told apart once by the PNG signature, or the fault of
// ReadPngPicture, IsWindowsBMP or ReadBmpPicture that refuses it (a silent one for a BMP shorter
// than its headers). A BMP that ends before its rows throws DataError "Read beyond end of file".
Parsed<RgbPicture> ReadImportPicture(std::span<const std::uint8_t> file);

} // namespace quorvel
