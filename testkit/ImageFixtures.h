// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builders for the image tests: a game palette, 8-bit DIBs, BMP files and compressed bodies.

#include "formats/bmp/Dib.h"
#include "formats/bmp/RgbPicture.h"
#include "testkit/AppendBytes.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace quorvel::testing {

// 256 colours whose halved components all differ, so that every entry is its own nearest colour.
inline ColorTable DistinctPalette() {
    ColorTable palette{};
    for (int i = 0; i < 256; ++i) {
        palette[std::size_t(i)] = RgbQuad{static_cast<std::uint8_t>(i % 2 ? 200 : 10),
                                          static_cast<std::uint8_t>((i / 2) * 2),
                                          static_cast<std::uint8_t>(i < 128 ? 0 : 250), 0};
    }
    return palette;
}

using IndexAt = std::function<std::uint8_t(std::int32_t x, std::int32_t y)>;

// An 8-bit bottom-up DIB whose pixel (x, y from the top) is pixel(x, y).
inline Dib MakeDib(std::int32_t width, std::int32_t height, const IndexAt& pixel,
                   const ColorTable& colors = DistinctPalette()) {
    Dib dib;
    FillDIBHeader(dib.Header, width, height, 8);
    dib.Colors = colors;
    dib.Pixels.assign(dib.Header.SizeImage, 0);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            dib.Pixels[DIBPixelOffset(dib.Header, x, y)] = pixel(x, y);
        }
    }
    return dib;
}

// The pixels of a DIB row by row from the top, without the rows' padding: what two pictures
// compare by when one was decoded (whose padding holds the decoder's fill value).
inline std::vector<std::uint8_t> PicturePixels(const Dib& dib) {
    std::vector<std::uint8_t> pixels;
    for (std::int32_t y = 0; y < dib.Header.Height; ++y) {
        for (std::int32_t x = 0; x < dib.Header.Width; ++x) {
            pixels.push_back(dib.PixelAt(x, y));
        }
    }
    return pixels;
}

// A BMP file: 1, 4 or 8 bits with `table` (pixel gives the colour index), or 24 bits (pixel
// gives 0xRRGGBB). A negative height stores the rows top-down.
struct BmpFile {
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bits = 8;
    std::vector<RgbQuad> table{};
    std::function<std::uint32_t(std::int32_t x, std::int32_t y)> pixel = [](auto, auto) {
        return 0u;
    };
    std::uint32_t compression = 0;
    std::uint32_t headerSize = 40;
    std::uint32_t colorsUsed = 0;
    std::uint32_t extraGap = 0; // bytes between the colour table and the rows

    std::vector<std::uint8_t> Bytes() const {
        const std::uint32_t rows = static_cast<std::uint32_t>(height < 0 ? -height : height);
        const std::uint32_t rowBytes = DIBRowBytes(static_cast<std::uint32_t>(width) * bits);
        const auto tableBytes = static_cast<std::uint32_t>(table.size() * 4);
        const std::uint32_t pixelOffset = 54 + tableBytes + extraGap;
        std::vector<std::uint8_t> out{'B', 'M'};
        AppendU32(out, pixelOffset + rowBytes * rows);
        AppendU32(out, 0);
        AppendU32(out, pixelOffset);
        AppendU32(out, headerSize);
        AppendI32(out, width);
        AppendI32(out, height);
        AppendU16(out, 1);
        AppendU16(out, bits);
        AppendU32(out, compression);
        AppendU32(out, rowBytes * rows);
        AppendU32(out, 0);
        AppendU32(out, 0);
        AppendU32(out, colorsUsed);
        AppendU32(out, 0);
        for (const RgbQuad& c : table) {
            out.insert(out.end(), {c.blue, c.green, c.red, 0});
        }
        out.resize(out.size() + extraGap, 0);
        for (std::uint32_t fileRow = 0; fileRow < rows; ++fileRow) {
            const auto y = static_cast<std::int32_t>(height < 0 ? fileRow : rows - 1 - fileRow);
            std::vector<std::uint8_t> row(rowBytes, 0);
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint32_t v = pixel(x, y);
                const auto at = static_cast<std::size_t>(x);
                switch (bits) {
                case 1:
                    row[at / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - at % 8));
                    break;
                case 4:
                    row[at / 2] |= static_cast<std::uint8_t>(at % 2 ? v & 15 : (v & 15) << 4);
                    break;
                case 8:
                    row[at] = static_cast<std::uint8_t>(v);
                    break;
                case 24:
                    row[at * 3] = static_cast<std::uint8_t>(v);
                    row[at * 3 + 1] = static_cast<std::uint8_t>(v >> 8);
                    row[at * 3 + 2] = static_cast<std::uint8_t>(v >> 16);
                    break;
                default: // other depths only for the refusals: their rows stay 0
                    break;
                }
            }
            out.insert(out.end(), row.begin(), row.end());
        }
        return out;
    }
};

// The uncompressed 24-bit BMP file of a picture of plain colours, rows bottom-up, as a picture
// editor saves one.
inline std::vector<std::uint8_t> RgbPictureBmp(const RgbPicture& picture) {
    BmpFile bmp{.width = picture.Width, .height = picture.Height, .bits = 24};
    bmp.pixel = [&picture](std::int32_t x, std::int32_t y) {
        const RgbQuad& c = picture.At(x, y);
        return std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
    };
    return bmp.Bytes();
}

// A compressed body: the size word, a row table of the given lengths, then the coded bytes.
inline std::vector<std::uint8_t> CompressedBody(const std::vector<std::uint8_t>& rowTable,
                                                const std::vector<std::uint8_t>& codes) {
    std::vector<std::uint8_t> body;
    AppendU32(body, static_cast<std::uint32_t>(4 + rowTable.size() + codes.size()));
    body.insert(body.end(), rowTable.begin(), rowTable.end());
    body.insert(body.end(), codes.begin(), codes.end());
    return body;
}

} // namespace quorvel::testing
