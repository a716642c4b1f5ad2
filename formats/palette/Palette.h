// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's palette: 256 colours of red, green and blue, each a 6-bit value (0 to 63), 768 bytes
// in all. The game keeps it as the file palette.256 inside its HOG archive; a palette file may
// carry more behind those 768 bytes (the game's light tables), which is not part of the palette.

#include "formats/InputFault.h"
#include "formats/bmp/ColorTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quorvel {

inline constexpr std::size_t PaletteSize = 768;

using Palette = std::array<std::uint8_t, PaletteSize>;

// The member of the game's HOG archive that holds the palette (names compare without case).
inline constexpr const char* HogPaletteMember = "palette.256";

// Each 6-bit component times 4, kept to its low 8 bits (63 gives 252, 64 gives 0), as blue,
// green, red, 0.
ColorTable GameColorTableOf(const Palette& palette);

// The first 768 bytes of a palette file. Refused: fewer bytes ("a palette needs 768 bytes, this
// one has N"), or a byte above 63, which no 6-bit palette holds.
Parsed<Palette> ReadPaletteFile(std::span<const std::uint8_t> bytes);

// The bytes of the archive's member palette.256, or of the palette member named `member` (the
// later game keeps one per resource file: groupa.256, ...), the first complete one; nothing when
// the archive is no HOG archive or holds no complete member of that name.
std::optional<std::span<const std::uint8_t>>
FindHogPaletteMember(std::span<const std::uint8_t> archive,
                     std::string_view member = HogPaletteMember);

// The member palette.256 (or `member`) of a HOG archive held in memory, read as a palette file.
// Refused: no HOG archive, no such member, a member cut short by the end of the archive, or a
// member the palette file's rules refuse ("member palette.256: ...").
Parsed<Palette> ReadHogPalette(std::span<const std::uint8_t> archive, std::string_view member);
Parsed<Palette> ReadHogPalette(std::span<const std::uint8_t> archive);

// A file the user chose as the palette: a HOG archive (it starts with the signature "DHF", which
// no palette file can, its bytes being above 63) read by ReadHogPalette for `member`, else a
// palette file.
Parsed<Palette> ReadPaletteOrHog(std::span<const std::uint8_t> bytes, std::string_view member);
Parsed<Palette> ReadPaletteOrHog(std::span<const std::uint8_t> bytes);

} // namespace quorvel
