// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The row table of a compressed bitmap body, told from the body itself.
//
// Behind its size word a compressed body has one row-length entry per picture row, then the coded
// rows. Two tables occur:
//   narrow: one byte per row; size word = 4 + rows + the sum of the bytes;
//   wide:   one 16-bit little-endian size per row; size word = 4 + 2 x rows + the sum of the sizes.
// Only 640-wide pictures of version 1.4 files use the wide table, and for them the picture has
// 256 rows more than the header's height byte says (224 for 480). The decoder walks the coded
// rows and only skips the table, so what matters is how long the table is.

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvel {

enum class RowTable { Narrow, Wide };

// The rows a wide table has beyond the height byte.
inline constexpr std::uint32_t WideTableExtraRows = 256;

// The table's size in bytes for `rows` picture rows.
std::size_t RowTableBytes(RowTable table, std::uint32_t rows);

// True when `bodyStart` (the body's first bytes: at least its size word and the table) holds a
// table of `rows` entries of that kind whose sum fits the size word exactly.
bool HasRowTable(std::span<const std::uint8_t> bodyStart, RowTable table, std::uint32_t rows);

// The table a compressed body of `rows` picture rows uses: wide only when the narrow rule fails
// and the wide one holds; narrow otherwise (a body that fits neither is walked as before).
RowTable RowTableOf(std::span<const std::uint8_t> bodyStart, std::uint32_t rows);

// The picture rows of a compressed body whose header gives `heightByte`: heightByte + 256 when
// its table is wide for that many rows (and not narrow for heightByte), else heightByte.
std::uint32_t CompressedPictureRows(std::span<const std::uint8_t> bodyStart,
                                    std::uint8_t heightByte);

// How many of a body's first bytes CompressedPictureRows may look at.
std::size_t RowProbeBytes(std::uint8_t heightByte);

} // namespace quorvel
