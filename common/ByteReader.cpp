// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ByteReader.h"

#include "common/DataError.h"

#include <algorithm>

namespace quorvel {

void ByteReader::Seek(std::size_t position) {
    // Keeping the position within the size is what lets Remaining subtract without wrapping round.
    if (position > bytes_.size()) {
        throw DataError(ReadBeyondEndText);
    }
    position_ = position;
}

void ByteReader::Skip(std::size_t count) {
    // Compared with what remains, since `position_ + count` could overflow for a huge count.
    if (count > Remaining()) {
        throw DataError(ReadBeyondEndText);
    }
    position_ += count;
}

// The result is a view into the input, not a copy: it is valid only while that memory lives.
std::span<const std::uint8_t> ByteReader::Take(std::size_t count) {
    if (count > Remaining()) {
        throw DataError(ReadBeyondEndText);
    }
    const auto piece = bytes_.subspan(position_, count);
    position_ += count;
    return piece;
}

std::uint8_t ByteReader::U8() {
    return Take(1)[0];
}

std::uint16_t ByteReader::U16() {
    const auto bytes = Take(2);
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t ByteReader::U32() {
    const auto bytes = Take(4);
    // Each byte is widened before its shift, as 0x80 or more shifted by 24 does not fit a signed
    // int.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::int32_t ByteReader::I32() {
    return static_cast<std::int32_t>(U32());
}

bool ByteReader::Tag(const char (&tag)[5]) {
    // The array's fifth character is the terminator, which is not compared.
    const auto bytes = Take(4);
    return std::equal(bytes.begin(), bytes.end(), tag, [](std::uint8_t byte, char wanted) {
        return byte == static_cast<std::uint8_t>(wanted);
    });
}

} // namespace quorvel
