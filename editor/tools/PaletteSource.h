#pragma once
// Where the data file's palette comes from: a palette file of the game (768 bytes of 6-bit red,
// green, blue, possibly followed by more data), the member "palette.256" of a HOG archive, or,
// without either, a palette of our own.

#include "editor/core/ProgramData.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace quorvel::tools {

inline constexpr const char* HogPaletteMember = "palette.256";

class PaletteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first 768 bytes; each must be a 6-bit value (0 to 63).
Palette PaletteFromFile(std::span<const std::uint8_t> bytes);

// The member "palette.256" (any case) of a HOG archive, read as a palette file.
Palette PaletteFromHog(std::span<const std::uint8_t> archive);

// Our own: a 6 x 6 x 6 colour cube, then a ramp of 40 greys, all in 6-bit values.
Palette OwnPalette();

} // namespace quorvel::tools
