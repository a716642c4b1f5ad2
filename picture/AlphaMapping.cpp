// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/AlphaMapping.h"

#include "picture/ColorMatch.h"

#include <algorithm>

namespace quorvel {

namespace {

// The index of an opaque pixel: the nearest opaque entry, or entry 0 when none is near enough,
// so that an opaque pixel never becomes transparent.
std::uint8_t OpaqueIndex(std::uint8_t nearest) {
    // With OpaqueEntries at 254, 253 stays as it is, while 254 and 255 both become 0.
    return nearest < OpaqueEntries ? nearest : 0;
}

} // namespace

std::uint8_t AlphaPixelIndex(const RgbQuad& pixel, const ColorTable& palette) {
    // The reserved byte serves as alpha: 127 gives the transparent index whatever the colour, 128
    // goes on to the colour search.
    if (pixel.reserved < 128) {
        return TransparentIndex;
    }
    return OpaqueIndex(
        NearestPaletteIndex(pixel.red, pixel.green, pixel.blue, palette, OpaqueEntries));
}

// One matcher, taken from the mapping, serves the whole picture, so the palette is not passed to a
// fresh search for each pixel.
Dib AlphaMappedDib(const RgbPicture& picture, PaletteMapping& mapping) {
    // The same answers as AlphaPixelIndex.
    PaletteMatcher& opaque = mapping.Opaque();
    std::vector<std::uint8_t> indices;
    indices.reserve(picture.Pixels.size());
    for (const RgbQuad& pixel : picture.Pixels) {
        indices.push_back(pixel.reserved < 128
                              ? TransparentIndex
                              : OpaqueIndex(opaque.Nearest(pixel.red, pixel.green, pixel.blue)));
    }
    return IndexedDib(picture.Width, picture.Height, indices, mapping.Colors());
}

bool HasPaletteOf(const RgbPicture& picture, const ColorTable& palette) {
    // A shorter palette may still match, as a prefix. A longer one must be refused first, because
    // the comparison below reads as many game entries as the picture has.
    if (picture.Indices.empty() || picture.Palette.size() > palette.size()) {
        return false;
    }
    return std::equal(picture.Palette.begin(), picture.Palette.end(), palette.begin(),
                      [](const RgbQuad& a, const RgbQuad& b) {
                          return a.red == b.red && a.green == b.green && a.blue == b.blue;
                      });
}

// The caller supplies at least width * height indices without row padding; the copy does not check
// their number.
Dib IndexedDib(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& indices,
               const ColorTable& palette) {
    Dib dib;
    FillDIBHeader(dib.Header, width, height, 8);
    dib.Colors = palette;
    // The header has to be filled before this, as it gives the buffer size and the row offsets.
    // DIB rows are padded to 4 bytes, so at width 5 the last 3 bytes of each row keep this zero.
    dib.Pixels.assign(dib.Header.SizeImage, 0);
    for (std::int32_t y = 0; y < height; ++y) {
        const auto row = indices.begin() + std::ptrdiff_t(y) * width;
        std::copy(row, row + width,
                  dib.Pixels.begin() +
                      static_cast<std::ptrdiff_t>(DIBPixelOffset(dib.Header, 0, y)));
    }
    return dib;
}

} // namespace quorvel
