/*
 * Turns colours into palette indices by comparing each one with the palette's entries in turn, and
 * collects the answers for a file's colour table in a 256-entry map. Pixels can then be translated
 * by a lookup instead of a search. No state is kept between calls.
 */
#include "editor/core/images/ColorMatch.h"

namespace quorvel {

namespace {

std::uint16_t SquaredDifference(std::uint8_t a, std::uint8_t b) {
    const std::uint16_t difference = a > b ? a - b : b - a;
    return static_cast<std::uint16_t>(difference * difference);
}

} // namespace

std::uint8_t NearestPaletteIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                 const ColorTable& palette, std::size_t entries) {
    // Halving keeps the sum of three squares within 16 bits: at most 3 x 127 x 127 = 48,387, where
    // full components could reach 195,075 and wrap.
    const std::uint8_t r = red >> 1;
    const std::uint8_t g = green >> 1;
    const std::uint8_t b = blue >> 1;
    // Black against a palette of nothing but white is 48,387 away, which is not below this start
    // value, so the answer stays 255.
    std::uint16_t best = 32768;
    std::uint8_t answer = 255;
    for (std::size_t j = 0; j < palette.size() && j < entries; ++j) {
        const RgbQuad& entry = palette[j];
        const auto distance = static_cast<std::uint16_t>(SquaredDifference(b, entry.blue >> 1) +
                                                         SquaredDifference(g, entry.green >> 1) +
                                                         SquaredDifference(r, entry.red >> 1));
        if (distance < best) {
            best = distance;
            answer = static_cast<std::uint8_t>(j);
        }
    }
    return answer;
}

ColorMap MapSourceColors(std::span<const RgbQuad> fileColors, const ColorTable& palette) {
    ColorMap map{};
    for (std::size_t i = 0; i < map.size(); ++i) {
        map[i] = static_cast<std::uint8_t>(i);
    }
    // Colours past the 256th are ignored.
    for (std::size_t i = 0; i < fileColors.size() && i < map.size(); ++i) {
        const RgbQuad& color = fileColors[i];
        map[i] = NearestPaletteIndex(color.red, color.green, color.blue, palette);
    }
    return map;
}

} // namespace quorvel
