/*
 * Turns pictures with an alpha channel into 8-bit bitmaps that use a given palette. AlphaMappedDib
 * finds an index for each pixel through AlphaPixelIndex, and IndexedDib lays the indices out as a
 * DIB. For a picture that already holds indices, HasPaletteOf tells whether its colours stand at
 * the same places in the given palette.
 */
#include "editor/core/images/AlphaMapping.h"

#include "editor/core/images/ColorMatch.h"

#include <algorithm>
#include <unordered_map>

namespace quorvel {

std::uint8_t AlphaPixelIndex(const RgbQuad& pixel, const ColorTable& palette) {
    if (pixel.reserved < 128) {
        return TransparentIndex;
    }
    const std::uint8_t nearest =
        NearestPaletteIndex(pixel.red, pixel.green, pixel.blue, palette, OpaqueEntries);
    // An opaque pixel must not get an index outside the opaque entries; 0 stands in for one.
    return nearest < OpaqueEntries ? nearest : 0;
}

Dib AlphaMappedDib(const RgbPicture& picture, const ColorTable& palette) {
    std::vector<std::uint8_t> indices;
    indices.reserve(picture.Pixels.size());
    // A picture has far fewer colours than pixels: each is searched once.
    std::unordered_map<std::uint32_t, std::uint8_t> known;
    for (const RgbQuad& pixel : picture.Pixels) {
        // Alpha enters the key as one bit, since AlphaPixelIndex only asks whether it reaches 128:
        // one red at alpha 200 and at 255 is searched once.
        const std::uint32_t key = std::uint32_t{pixel.reserved >= 128} << 24 |
                                  std::uint32_t{pixel.red} << 16 | std::uint32_t{pixel.green} << 8 |
                                  pixel.blue;
        const auto [entry, added] = known.try_emplace(key, 0);
        if (added) {
            entry->second = AlphaPixelIndex(pixel, palette);
        }
        indices.push_back(entry->second);
    }
    return IndexedDib(picture.Width, picture.Height, indices, palette);
}

bool HasPaletteOf(const RgbPicture& picture, const ColorTable& palette) {
    // The size test also keeps std::equal from running past `palette`. A shorter palette passes if
    // it equals the first colours.
    if (picture.Indices.empty() || picture.Palette.size() > palette.size()) {
        return false;
    }
    return std::equal(picture.Palette.begin(), picture.Palette.end(), palette.begin(),
                      [](const RgbQuad& a, const RgbQuad& b) {
                          return a.red == b.red && a.green == b.green && a.blue == b.blue;
                      });
}

Dib IndexedDib(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& indices,
               const ColorTable& palette) {
    Dib dib;
    FillDIBHeader(dib.Header, width, height, 8);
    dib.Colors = palette;
    // Zeroed first because DIB rows are padded to 4 bytes: a row of 5 pixels takes 8, and the copy
    // below fills only 5.
    dib.Pixels.assign(dib.Header.SizeImage, 0);
    for (std::int32_t y = 0; y < height; ++y) {
        // `indices` has no padding and must hold width * height values.
        const auto row = indices.begin() + std::ptrdiff_t(y) * width;
        std::copy(row, row + width,
                  dib.Pixels.begin() +
                      static_cast<std::ptrdiff_t>(DIBPixelOffset(dib.Header, 0, y)));
    }
    return dib;
}

} // namespace quorvel
