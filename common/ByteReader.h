// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Little-endian fields read from bytes in memory, front to back. A reader never reads outside its
// input: running out throws DataError "Read beyond end of file", and the position stays where
// it was.

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvel {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return bytes_.size() - position_; }

    // Moves to an absolute position; the end of the input is one, beyond it is not.
    void Seek(std::size_t position);
    void Skip(std::size_t count);
    std::span<const std::uint8_t> Take(std::size_t count);

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::int32_t I32();
    // True when the next four bytes are `tag`; they are taken either way.
    bool Tag(const char (&tag)[5]);

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

} // namespace quorvel
