// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/pig/BodyLayout.h"

#include "common/ByteReader.h"
#include "formats/pig/PigFormat.h"

namespace quorvel {

// Tells a narrow row table from a wide one by arithmetic: the right reading is the one whose
// lengths add up to the body's size word. HasRowTable makes that test; RowTableOf applies it to a
// known row count, and CompressedPictureRows to a height byte alone. Both try narrow first, so a
// body that fits both readings counts as narrow.
std::size_t RowTableBytes(RowTable table, std::uint32_t rows) {
    return table == RowTable::Wide ? 2 * std::size_t{rows} : std::size_t{rows};
}

bool HasRowTable(std::span<const std::uint8_t> bodyStart, RowTable table, std::uint32_t rows) {
    const std::size_t tableBytes = RowTableBytes(table, rows);
    // Too few bytes count as no match, so a short probe falls back to narrow.
    if (bodyStart.size() < CompressedSizeWordSize + tableBytes) {
        return false;
    }
    ByteReader reader(bodyStart);
    const std::int64_t sizeWord = reader.I32();
    // Entries 3 and 5 need a size word of 4 + 2 + 8 = 14 when narrow, 4 + 4 + 8 = 16 when wide.
    std::int64_t sum = static_cast<std::int64_t>(CompressedSizeWordSize + tableBytes);
    for (std::uint32_t row = 0; row < rows; ++row) {
        sum += table == RowTable::Wide ? reader.U16() : reader.U8();
    }
    return sum == sizeWord;
}

RowTable RowTableOf(std::span<const std::uint8_t> bodyStart, std::uint32_t rows) {
    if (!HasRowTable(bodyStart, RowTable::Narrow, rows) &&
        HasRowTable(bodyStart, RowTable::Wide, rows)) {
        return RowTable::Wide;
    }
    return RowTable::Narrow;
}

std::uint32_t CompressedPictureRows(std::span<const std::uint8_t> bodyStart,
                                    std::uint8_t heightByte) {
    const std::uint32_t wideRows = heightByte + WideTableExtraRows;
    if (!HasRowTable(bodyStart, RowTable::Narrow, heightByte) &&
        HasRowTable(bodyStart, RowTable::Wide, wideRows)) {
        return wideRows;
    }
    return heightByte;
}

std::size_t RowProbeBytes(std::uint8_t heightByte) {
    // Room for the longer of the two tables tried: height byte 224 gives 4 + 2 x 480 = 964.
    return CompressedSizeWordSize + RowTableBytes(RowTable::Wide, heightByte + WideTableExtraRows);
}

} // namespace quorvel
