// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texture patch of the later game: bitmaps of its resource file that one level replaces while
// it is played (the game reads the patch named after the level from the mission's archive).
//
// Little-endian: the signature "DPOG", int32 version 1, int32 count K, K uint16 bitmap numbers
// (the directory position + 1 of the bitmap each entry replaces), K 18-byte bitmap headers in the
// resource file's layout, then the bodies. A header's body offset (its bytes 14 to 17) counts from
// the end of the headers, 12 + 20 K.
//
// The headers are carried as bytes: the patch reads of them only what tells where a body lies and
// how long it is (bytes 9 to 12: width, height, size extension, flags; bytes 14 to 17: offset).

#include "formats/InputFault.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorvel {

inline constexpr std::int32_t TexturePatchVersion = 1;
// The signature, the version and the count.
inline constexpr std::size_t TexturePatchStartSize = 12;
inline constexpr std::size_t PatchBitmapHeaderSize = 18;
// Where a header holds its body's offset.
inline constexpr std::size_t PatchBodyOffsetAt = 14;

using PatchBitmapHeader = std::array<std::uint8_t, PatchBitmapHeaderSize>;

struct PatchEntry {
    std::uint16_t BitmapNumber = 0; // directory position + 1; never 0
    PatchBitmapHeader Header{};     // as stored; the writer sets its body offset
    std::vector<std::uint8_t> Body;

    friend bool operator==(const PatchEntry&, const PatchEntry&) = default;
};

struct TexturePatch {
    std::vector<PatchEntry> Entries; // in the file's order

    friend bool operator==(const TexturePatch&, const TexturePatch&) = default;
};

// The bytes a body takes by its header: a compressed body (flag 8) is as long as its leading size
// word says, at least the word and its row table (a byte a row; two with flag 32); a plain body is
// width x height. Nothing when `bodyStart` is shorter than the size word of a compressed body or
// the word is below that least size or above the largest body such a picture can have
// (MaxCompressedBodySize), as the resource file's bodies are checked.
std::optional<std::size_t> PatchBodySize(const PatchBitmapHeader& header,
                                         std::span<const std::uint8_t> bodyStart);

// The patch held in `bytes`. Refused: another signature or version, a count that is negative or
// whose numbers and headers do not fit the file, a bitmap number 0 or one that comes twice, a body
// that does not lie wholly inside the file.
Parsed<TexturePatch> ReadTexturePatch(std::span<const std::uint8_t> bytes);

// The patch's bytes: the headers as given but for their body offsets, and the bodies back to back
// in entry order. A patch read and written unchanged gives the same bytes when its bodies lay so.
// Throws std::invalid_argument for a bitmap number 0 or one given twice; DataError "The texture
// patch would grow beyond 2 GB" when an offset does not fit a header's int32.
std::vector<std::uint8_t> EncodeTexturePatch(const TexturePatch& patch);

} // namespace quorvel
