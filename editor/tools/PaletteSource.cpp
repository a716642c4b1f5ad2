#include "editor/tools/PaletteSource.h"

#include "formats/hog/Hog.h"

#include <algorithm>
#include <cctype>

namespace quorvel::tools {

namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

Palette PaletteFromFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < PaletteSize) {
        throw PaletteError("a palette needs 768 bytes, this one has " +
                           std::to_string(bytes.size()));
    }
    Palette palette{};
    for (std::size_t i = 0; i < PaletteSize; ++i) {
        if (bytes[i] > 63) {
            throw PaletteError("byte " + std::to_string(i) + " of the palette is " +
                               std::to_string(bytes[i]) + ", not a 6-bit value (0 to 63)");
        }
        palette[i] = bytes[i];
    }
    return palette;
}

Palette PaletteFromHog(std::span<const std::uint8_t> archive) {
    const formats::HogWalk walk = formats::WalkHog(archive);
    if (walk.end == formats::HogWalkEnd::NoSignature) {
        throw PaletteError("not a HOG archive");
    }
    for (const formats::HogMember& member : walk.members) {
        if (SameNameIgnoringCase(member.name, HogPaletteMember)) {
            return PaletteFromFile(archive.subspan(member.dataOffset, member.size));
        }
    }
    throw PaletteError(std::string("the archive has no member ") + HogPaletteMember);
}

Palette OwnPalette() {
    Palette palette{};
    std::size_t at = 0;
    const auto put = [&](int red, int green, int blue) {
        palette[at++] = static_cast<std::uint8_t>(red);
        palette[at++] = static_cast<std::uint8_t>(green);
        palette[at++] = static_cast<std::uint8_t>(blue);
    };
    constexpr int levels = 6;
    for (int r = 0; r < levels; ++r) {
        for (int g = 0; g < levels; ++g) {
            for (int b = 0; b < levels; ++b) {
                put(r * 63 / (levels - 1), g * 63 / (levels - 1), b * 63 / (levels - 1));
            }
        }
    }
    constexpr int greys = 256 - levels * levels * levels;
    for (int i = 0; i < greys; ++i) {
        const int grey = i * 63 / (greys - 1);
        put(grey, grey, grey);
    }
    return palette;
}

} // namespace quorvel::tools
