// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the pixel rows of an uncompressed BMP file held in memory (1, 4, 8 or 24 bits per pixel,
// rows bottom-up, or top-down when the height is negative), every size checked against the file.

#include "formats/InputFault.h"
#include "formats/bmp/ColorTable.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

inline constexpr const char* StrangeBitmapText = "Strange bitmap format";
inline constexpr const char* EmptyBitmapText = "Bitmap has no pixels";
inline constexpr const char* NegativeWidthBitmapText = "Bitmap has a negative width";
inline constexpr const char* HugeBitmapText = "Bitmap too large";

class BmpRows {
public:
    // The layout of `file` as its header declares it (a colour table of colours-used entries when
    // that field is set, else 2, 16 or 256 by the bit count; the rows at the pixel offset), or
    // the fault that it cannot be read: StrangeBitmapText for a bit count other than 1, 4, 8 or
    // 24, EmptyBitmapText, NegativeWidthBitmapText, PictureSizeFault's for a picture beyond the
    // import's limit (PictureLimit.h). A file that ends before its colour table or its rows
    // throws DataError "Read beyond end of file".
    static Parsed<BmpRows> Open(std::span<const std::uint8_t> file);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; } // always positive
    std::uint16_t BitCount() const { return bits_; }
    std::span<const RgbQuad> Colors() const { return colors_; }

    // The bytes of picture row y, counted from the top.
    std::span<const std::uint8_t> Row(std::int32_t y) const;

private:
    BmpRows() = default;
    std::span<const std::uint8_t> pixels_;
    std::vector<RgbQuad> colors_;
    std::size_t rowBytes_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    bool topDown_ = false;
    std::uint16_t bits_ = 0;
};

// The colour index of pixel x of a row with 1, 4 or 8 bits per pixel: the leftmost pixel is the
// highest bit, or the high nibble.
std::uint8_t RowColorIndex(std::span<const std::uint8_t> row, std::uint16_t bits, std::int32_t x);

// The colour of pixel x of a 24-bit row (blue, green, red).
RgbQuad RowColor24(std::span<const std::uint8_t> row, std::int32_t x);

} // namespace quorvel
