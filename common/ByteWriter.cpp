// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ByteWriter.h"

namespace quorvel {

// Low byte first, as ByteReader::U16 expects: 0x1234 is stored as 34 12. The cast drops the upper
// bits.
void ByteWriter::U16(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::U32(std::uint32_t value) {
    // The shifts 0, 8, 16 and 24 put the lowest byte first.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void ByteWriter::Tag(const char (&tag)[5]) {
    // Stops before the terminator, the fifth character of the array.
    for (std::size_t i = 0; i < 4; ++i) {
        bytes_.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

void ByteWriter::Put(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> I32Bytes(std::int32_t value) {
    ByteWriter writer(4);
    writer.I32(value);
    return writer.Release();
}

} // namespace quorvel
