// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How many bytes an entry's body takes in the data area, by the rules the real files follow.
//
//   plain bitmap:      width x rows;
//   compressed bitmap: its size word, which counts itself, so at least 4 + rows (the narrow row
//                      table has a byte a row), and at most MaxCompressedBodySize;
//   sound:             SoundHeader::StoredSize(): DataLength for a packed one, else Length.
//
// The rows are the header's height (BitmapHeader::Height), except for a first-game compressed
// 640-wide picture whose body holds the wide row table of 256 rows more (BodyLayout.h): only that
// picture's first bytes tell its height.

#include "formats/pig/PigFormat.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quorvel {

// Whether the picture's rows depend on its body: a compressed 640-wide picture.
bool RowsDependOnBody(const BitmapHeader& header);

// How many of the body's first bytes PictureRows needs: RowProbeBytes when RowsDependOnBody, else
// none.
std::size_t RowProbeSize(const BitmapHeader& header);

// The picture's rows: the header's height, or CompressedPictureRows of `bodyStart` (the body's
// first bytes, as many as the file holds up to RowProbeSize) when RowsDependOnBody.
std::uint32_t PictureRows(const BitmapHeader& header, std::span<const std::uint8_t> bodyStart);

// The size of a plain body.
constexpr std::int32_t PlainBodySize(std::uint16_t width, std::uint32_t rows) {
    return static_cast<std::int32_t>(std::int64_t{width} * rows);
}

// The largest compressed body a picture of width x rows can have: the size word, a wide row
// table, and every row at its longest: each pixel a run of one and then the end-of-row code, or
// the 255 bytes a narrow table's entry can count when that is more. A size word beyond it does
// not describe the picture, whatever the file's size.
constexpr std::int64_t MaxCompressedBodySize(std::uint16_t width, std::uint32_t rows) {
    const std::int64_t longestRow = std::max<std::int64_t>(2 * std::int64_t{width} + 1, 255);
    return 4 + 2 * std::int64_t{rows} + longestRow * rows;
}

// The size of a compressed body of width x rows from the size word at the start of `bodyStart`:
// nothing when fewer than its four bytes are given or when it is below 4 + rows or above
// MaxCompressedBodySize (an invalid compressed size).
std::optional<std::int32_t> CompressedBodySize(std::span<const std::uint8_t> bodyStart,
                                               std::uint16_t width, std::uint32_t rows);

} // namespace quorvel
