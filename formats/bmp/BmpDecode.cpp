// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/bmp/BmpDecode.h"

#include "common/ByteReader.h"
#include "formats/bmp/BmpReader.h"
#include "formats/bmp/PictureLimit.h"

#include <bit>
#include <optional>

namespace quorvel {

namespace {

constexpr std::size_t InfoHeaderAt = 14;

// One colour channel of a 16- or 32-bit pixel: its mask, scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;

    std::uint8_t Of(std::uint32_t pixel) const {
        if (mask == 0) {
            return 0;
        }
        const std::uint32_t shifted = mask >> std::countr_zero(mask);
        const std::uint64_t value = (pixel & mask) >> std::countr_zero(mask);
        // Masks with gaps are taken as their span; the value scales to the full 8 bits.
        return static_cast<std::uint8_t>((value * 255 + shifted / 2) / shifted);
    }
};

struct Header {
    std::uint32_t pixelOffset = 0;
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    Channel red, green, blue, alpha;
};

Header ReadHeader(ByteReader& in) {
    Header h;
    in.Seek(10);
    h.pixelOffset = in.U32();
    h.size = in.U32();
    h.width = in.I32();
    h.height = in.I32();
    in.Skip(2);
    h.bits = in.U16();
    h.compression = in.U32();
    in.Skip(12);
    h.colorsUsed = in.U32();
    in.Seek(InfoHeaderAt + 40);
    const bool fields = h.compression == BmpBitFields || h.compression == BmpAlphaBitFields;
    if (fields) {
        // In a 40-byte header the masks follow it; larger headers hold them in place.
        h.red.mask = in.U32();
        h.green.mask = in.U32();
        h.blue.mask = in.U32();
        if (h.compression == BmpAlphaBitFields || h.size >= 56) {
            h.alpha.mask = in.U32();
        }
    } else if (h.bits == 16) {
        h.red.mask = 0x7C00;
        h.green.mask = 0x03E0;
        h.blue.mask = 0x001F;
    } else {
        h.red.mask = 0x00FF0000;
        h.green.mask = 0x0000FF00;
        h.blue.mask = 0x000000FF;
    }
    std::size_t tableAt = InfoHeaderAt + h.size;
    if (h.size == 40 && fields) {
        tableAt += h.compression == BmpAlphaBitFields ? 16 : 12;
    }
    in.Seek(tableAt);
    return h;
}

std::vector<RgbQuad> ReadTable(ByteReader& in, const Header& h) {
    std::vector<RgbQuad> colors;
    if (h.bits > 8) {
        return colors;
    }
    const std::uint32_t full = std::uint32_t{1} << h.bits;
    const std::uint32_t entries = h.colorsUsed > 0 && h.colorsUsed < full ? h.colorsUsed : full;
    const auto table = in.Take(std::size_t{4} * entries);
    for (std::size_t at = 0; at < table.size(); at += 4) {
        colors.push_back(RgbQuad{table[at], table[at + 1], table[at + 2], 0});
    }
    return colors;
}

// The picture being built, with pixels addressed by the file's rows (bottom-up unless top-down).
class Canvas {
public:
    Canvas(std::int32_t width, std::int32_t height, bool topDown, bool alpha,
           std::span<const RgbQuad> colors, bool keepsIndices)
        : topDown_(topDown), colors_(colors) {
        picture_.Width = width;
        picture_.Height = height;
        picture_.HasAlpha = alpha;
        const std::size_t count = std::size_t(width) * std::size_t(height);
        picture_.Pixels.assign(count, IndexColor(0));
        if (keepsIndices) {
            picture_.Palette.assign(colors.begin(), colors.end());
            picture_.Indices.assign(count, 0);
        }
    }

    bool Inside(std::int64_t x, std::int64_t fileRow) const {
        return x >= 0 && fileRow >= 0 && x < picture_.Width && fileRow < picture_.Height;
    }

    void Set(std::int64_t x, std::int64_t fileRow, const RgbQuad& color) {
        if (Inside(x, fileRow)) {
            picture_.Pixels[At(x, fileRow)] = color;
        }
    }

    // A pixel of a palette file: its colour, and its index where the picture keeps them.
    void SetIndex(std::int64_t x, std::int64_t fileRow, std::uint32_t index) {
        if (!Inside(x, fileRow)) {
            return;
        }
        const std::size_t at = At(x, fileRow);
        picture_.Pixels[at] = IndexColor(index);
        if (!picture_.Indices.empty()) {
            picture_.Indices[at] = static_cast<std::uint8_t>(index);
        }
    }

    // A colour index beyond the table is black, as a picture viewer shows it.
    RgbQuad IndexColor(std::uint32_t index) const {
        return index < colors_.size() ? colors_[index] : RgbQuad{};
    }

    RgbPicture Release() { return std::move(picture_); }

private:
    std::size_t At(std::int64_t x, std::int64_t fileRow) const {
        const std::int64_t y = topDown_ ? fileRow : picture_.Height - 1 - fileRow;
        return std::size_t(y) * std::size_t(picture_.Width) + std::size_t(x);
    }

    RgbPicture picture_;
    bool topDown_;
    std::span<const RgbQuad> colors_;
};

void DecodeRows(ByteReader& in, const Header& h, Canvas& canvas) {
    const auto rowBytes = static_cast<std::size_t>((h.width * h.bits + 31) / 32 * 4);
    const std::int64_t rows = h.height < 0 ? -h.height : h.height;
    for (std::int64_t row = 0; row < rows; ++row) {
        const std::span<const std::uint8_t> bytes = in.Take(rowBytes);
        for (std::int64_t x = 0; x < h.width; ++x) {
            const auto at = static_cast<std::size_t>(x);
            if (h.bits <= 8) {
                canvas.SetIndex(x, row, RowColorIndex(bytes, h.bits, static_cast<std::int32_t>(x)));
                continue;
            }
            std::uint32_t pixel = 0;
            const std::size_t width = h.bits / 8u;
            for (std::size_t b = 0; b < width; ++b) {
                pixel |= std::uint32_t{bytes[at * width + b]} << (8 * b);
            }
            const std::uint8_t a = h.alpha.mask != 0 ? h.alpha.Of(pixel) : 0;
            canvas.Set(x, row, RgbQuad{h.blue.Of(pixel), h.green.Of(pixel), h.red.Of(pixel), a});
        }
    }
}

// RLE8 and RLE4: pairs of a count and a value (a run), or a zero and a code: 0 end of line,
// 1 end of bitmap, 2 a delta (right, up), 3 and above that many literal pixels padded to a
// 16-bit boundary. RLE4 values hold two pixels, high nibble first, alternating.
void DecodeRle(ByteReader& in, const Header& h, Canvas& canvas) {
    const bool four = h.compression == BmpRle4;
    const std::int64_t rows = h.height < 0 ? -h.height : h.height;
    std::int64_t x = 0;
    std::int64_t row = 0;
    while (row < rows && in.Remaining() > 0) {
        const std::uint8_t count = in.U8();
        const std::uint8_t value = in.U8();
        if (count > 0) {
            for (std::uint32_t i = 0; i < count; ++i, ++x) {
                const std::uint32_t index = !four ? value : i % 2 == 0 ? value >> 4 : value & 0xF;
                canvas.SetIndex(x, row, index);
            }
            continue;
        }
        if (value == 0) {
            x = 0;
            ++row;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            x += in.U8();
            row += in.U8();
        } else {
            const std::size_t bytes = four ? (value + 1u) / 2u : value;
            const std::span<const std::uint8_t> literal = in.Take(bytes);
            for (std::uint32_t i = 0; i < value; ++i, ++x) {
                const std::uint8_t byte = literal[four ? i / 2 : i];
                const std::uint32_t index = !four ? byte : i % 2 == 0 ? byte >> 4 : byte & 0xF;
                canvas.SetIndex(x, row, index);
            }
            in.Skip(bytes % 2);
        }
    }
}

} // namespace

Parsed<RgbPicture> DecodeBmpPicture(std::span<const std::uint8_t> file) {
    ByteReader in(file);
    const Header h = ReadHeader(in);
    const bool rle = h.compression == BmpRle8 || h.compression == BmpRle4;
    const bool knownBits =
        h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32;
    if (!knownBits) {
        return InputFault{StrangeBitmapText};
    }
    if (h.width == 0 || h.height == 0) {
        return InputFault{EmptyBitmapText};
    }
    if (h.width < 0) {
        return InputFault{NegativeWidthBitmapText};
    }
    const std::int64_t rows = h.height < 0 ? -h.height : h.height;
    if (std::optional<InputFault> huge = PictureSizeFault(h.width, rows)) {
        return *huge;
    }
    const std::vector<RgbQuad> colors = ReadTable(in, h);
    if (h.pixelOffset > in.Position()) {
        in.Seek(h.pixelOffset);
    }
    // Plain rows must all be in the file before the picture is made: one cut short costs nothing.
    // Coded rows may rightly be far fewer bytes than the picture (the codes skip rows and end the
    // bitmap early), and the limit bounds what their picture costs.
    std::optional<ByteReader> plainRows;
    if (!rle) {
        const auto rowBytes = static_cast<std::size_t>((h.width * h.bits + 31) / 32 * 4);
        plainRows.emplace(in.Take(rowBytes * static_cast<std::size_t>(rows)));
    }
    const bool alpha = h.alpha.mask != 0 && h.bits > 8;
    Canvas canvas(static_cast<std::int32_t>(h.width), static_cast<std::int32_t>(rows), h.height < 0,
                  alpha, colors, CarriesIndices(h.bits, colors.size()));
    if (rle) {
        DecodeRle(in, h, canvas);
    } else {
        DecodeRows(*plainRows, h, canvas);
    }
    return canvas.Release();
}

} // namespace quorvel
