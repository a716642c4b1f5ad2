#pragma once
// Converts a BMP file into an 8-bit DIB in the game palette: each colour of the file is replaced
// by the nearest palette colour (NearestPaletteIndex), through the colour map for files with a
// colour table and pixel by pixel for 24-bit files.

#include "formats/bmp/BmpCheck.h"
#include "formats/bmp/BmpReader.h"
#include "formats/bmp/Dib.h"
#include "picture/ColorMatch.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quorvel {

inline constexpr const char* ProblemTitle = "Problem";
// Appended to every message of the conversion.
inline constexpr const char* DescDIBFromFileSuffix = " (DescDIBFromFile)";

// The game-palette DIB of a BMP file (header of FillDIBHeader(width, height, 8), `palette` as its
// colour table, rows bottom-up whatever the file's order). The colour table is taken as 2, 16 or
// 256 entries by the bit count with the rows right behind it. A bit count other than 1, 4, 8 or
// 24 ("Strange bitmap format"), a width or height of 0, a negative width or a picture too large
// for the DIB are reported (title "Problem", the text with DescDIBFromFileSuffix) and give
// nothing. A file that ends before its rows throws DataError "Read beyond end of file".
std::optional<Dib> DescDIBFromFile(std::span<const std::uint8_t> file, const ColorTable& palette,
                                   const BitmapMessageHook& report);

} // namespace quorvel
