// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Little-endian fields appended to a growing byte buffer, the counterpart of ByteReader.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace quorvel {

class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(std::size_t expectedSize) { bytes_.reserve(expectedSize); }

    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Release() { return std::move(bytes_); }

    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void Tag(const char (&tag)[5]);
    void Put(std::span<const std::uint8_t> bytes);
    void Zeros(std::size_t count) { bytes_.resize(bytes_.size() + count, 0); }

private:
    std::vector<std::uint8_t> bytes_;
};

// The four bytes of one little-endian field, for a caller that writes no buffer of its own.
std::vector<std::uint8_t> I32Bytes(std::int32_t value);

} // namespace quorvel
