// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program data file "quorvel.dat": the description tables of the sounds and bitmaps and the
// game palette. Layout, little-endian:
//   N1 (int32), N1 + 1 sound description records,
//   N2 (int32), N2 + 1 bitmap description records,
//   768 bytes of palette: 256 x (red, green, blue), 6-bit values.
// Anything behind the palette is ignored.
//
// A description record is 47 bytes: the name (NUL-terminated, at most 8 characters) in a 9-byte
// field, the category letter at 9, a NUL at 10, and the description (NUL-terminated, at most 35
// characters) in the 36 bytes from 11. Record 0 of each table is what an entry without a record of
// its own gets. In the bitmap table records 1 to 8 are name prefixes and records 9 on whole names;
// in the sound table every record from 1 on is a whole name.

#include "formats/palette/Palette.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

inline constexpr std::size_t DescRecordSize = 47;
inline constexpr std::size_t DescNameFieldSize = 9;
inline constexpr std::size_t DescCategoryAt = 9;
inline constexpr std::size_t DescTextAt = 11;
inline constexpr std::size_t DescTextFieldSize = 36;
inline constexpr std::size_t DescNameMaxLength = 8;
inline constexpr std::size_t DescTextMaxLength = 35;
// A table had to fit one 65,535-byte block: (N + 1) x 47 <= 65,535.
inline constexpr std::int32_t MaxDescCount = 1393;
inline constexpr int FirstWholeNameBitmapRecord = 9;
inline constexpr int LastPrefixBitmapRecord = 8;
class DescriptionRecord {
public:
    std::array<std::uint8_t, DescRecordSize> Bytes{};

    // The name or prefix (up to the first NUL of its field).
    std::string DescName() const;
    // DescName without a copy, for lookups that compare many names; valid while the record is.
    std::string_view DescNameView() const;
    // The NUL-terminated text from offset 9: the category letter alone.
    std::string DescCategory() const;
    // The NUL-terminated text from offset 11.
    std::string DescText() const;

    // A record from its three texts; each must fit its field.
    static DescriptionRecord Make(const std::string& name, char category, const std::string& text);
};

struct ProgramData {
    std::vector<DescriptionRecord> SoundDescs;  // records 0 ... N1
    std::vector<DescriptionRecord> BitmapDescs; // records 0 ... N2
    // As stored: 6-bit values. Only the last choice for the colours: the palette in use comes
    // from the game's own files first (PaletteInUse.h).
    Palette PaletteBytes{};

    // Index of the bitmap's record, 0 when none fits: first a whole-name record from 9 on, then
    // the first prefix record from 1 to 8 (never beyond the last record) that starts the name.
    int FindBitmapDesc(const std::string& name) const;
    // Index of the sound's whole-name record from 1 on, 0 when none is equal.
    int FindSoundDesc(const std::string& name) const;
};

// Reads the layout above from memory. Throws DataError for a count outside 0 to 1393 and "Read
// beyond end of file" when the bytes end before the palette does.
ProgramData ParseProgramData(std::span<const std::uint8_t> bytes);

// Reads the file: IoError when the system cannot read it, DataError as ParseProgramData with the
// file's path.
ProgramData ReadProgramData(const std::string& path);

// The file's bytes: both counts, both tables, the palette.
std::vector<std::uint8_t> EncodeProgramData(const std::vector<DescriptionRecord>& soundDescs,
                                            const std::vector<DescriptionRecord>& bitmapDescs,
                                            const Palette& palette);

} // namespace quorvel
