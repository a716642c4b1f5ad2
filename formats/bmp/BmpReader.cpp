// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/bmp/BmpReader.h"

#include "common/ByteReader.h"
#include "formats/bmp/BmpExport.h"
#include "formats/bmp/PictureLimit.h"

#include <cstring>

namespace quorvel {

namespace {

// Opens a plain BMP as a view of its rows and picks single pixels out of them. Open checks the
// header, copies the colour table and finds the pixel array; Row then maps a picture row to its
// place in the file, and RowColorIndex or RowColor24 reads a pixel from it. Rows are padded to 4
// bytes: 5 pixels of 24 bits are 120 bits, stored in 16 bytes.
std::int64_t RowBytesFor(std::int64_t width, std::int64_t bits) {
    return (width * bits + 31) / 32 * 4;
}

std::uint32_t FullTableEntries(std::uint16_t bits) {
    return bits == 24 ? 0 : std::uint32_t{1} << bits;
}

// With 8 bits, a field of 16 gives 16 entries, while 0 or 300 gives the full 256; with 24 bits the
// result is 0 whatever the field holds.
std::uint32_t DeclaredTableEntries(std::uint16_t bits, std::uint32_t colorsUsed) {
    const std::uint32_t full = FullTableEntries(bits);
    return colorsUsed > 0 && colorsUsed < full ? colorsUsed : full;
}

} // namespace

Parsed<BmpRows> BmpRows::Open(std::span<const std::uint8_t> file) {
    ByteReader in(file);
    in.Skip(10);
    const std::uint32_t pixelOffset = in.U32();
    in.Skip(4);
    const std::int64_t width = in.I32();
    const std::int64_t height = in.I32();
    in.Skip(2);
    BmpRows rows;
    rows.bits_ = in.U16();
    in.Skip(16);
    const std::uint32_t colorsUsed = in.U32();
    in.Skip(4);
    if (rows.bits_ != 1 && rows.bits_ != 4 && rows.bits_ != 8 && rows.bits_ != 24) {
        return InputFault{StrangeBitmapText};
    }
    if (width == 0 || height == 0) {
        return InputFault{EmptyBitmapText};
    }
    if (width < 0) {
        return InputFault{NegativeWidthBitmapText};
    }
    // Negated in 64 bits, since the lowest int32 height has no positive int32 counterpart.
    const std::int64_t rowCount = height < 0 ? -height : height;
    if (std::optional<InputFault> huge = PictureSizeFault(width, rowCount)) {
        return *huge;
    }
    const auto table = in.Take(std::size_t{4} * DeclaredTableEntries(rows.bits_, colorsUsed));
    // Entries are blue, green, red, reserved, as RgbQuad lays them out.
    static_assert(sizeof(RgbQuad) == 4);
    rows.colors_.resize(table.size() / 4);
    if (!table.empty()) {
        std::memcpy(rows.colors_.data(), table.data(), table.size());
    }
    // An offset that points into the headers or the table is ignored, and the rows are then read
    // from right behind the table.
    if (pixelOffset > in.Position()) {
        in.Seek(pixelOffset);
    }
    const std::int64_t rowBytes = RowBytesFor(width, rows.bits_);
    // This is a span into the caller's bytes, not a copy, so `file` must outlive the BmpRows.
    rows.pixels_ = in.Take(static_cast<std::size_t>(rowBytes * rowCount));
    rows.rowBytes_ = static_cast<std::size_t>(rowBytes);
    rows.width_ = static_cast<std::int32_t>(width);
    rows.height_ = static_cast<std::int32_t>(rowCount);
    rows.topDown_ = height < 0;
    return rows;
}

std::span<const std::uint8_t> BmpRows::Row(std::int32_t y) const {
    // In a bottom-up file of 10 rows, picture row 0 is file row 9. y must lie within 0 to height_
    // - 1.
    const std::size_t fileRow = topDown_ ? std::size_t(y) : std::size_t(height_ - 1 - y);
    return pixels_.subspan(fileRow * rowBytes_, rowBytes_);
}

std::uint8_t RowColorIndex(std::span<const std::uint8_t> row, std::uint16_t bits, std::int32_t x) {
    const auto at = static_cast<std::size_t>(x);
    switch (bits) {
    case 1:
        // Pixel 10 is in byte 1, shifted down by 5.
        return (row[at / 8] >> (7 - at % 8)) & 1;
    case 4:
        return at % 2 == 0 ? row[at / 2] >> 4 : row[at / 2] & 0x0F;
    default:
        return row[at];
    }
}

RgbQuad RowColor24(std::span<const std::uint8_t> row, std::int32_t x) {
    const auto at = static_cast<std::size_t>(x) * 3;
    return RgbQuad{row[at], row[at + 1], row[at + 2], 0};
}

} // namespace quorvel
