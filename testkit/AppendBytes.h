// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Little-endian fields appended to a fixture's byte vector and read back from it, through the
// product's ByteWriter and ByteReader.

#include "common/ByteReader.h"
#include "common/ByteWriter.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel::testing {

template <typename Write> void Append(std::vector<std::uint8_t>& out, Write&& write) {
    ByteWriter writer;
    write(writer);
    out.insert(out.end(), writer.Bytes().begin(), writer.Bytes().end());
}

inline void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    Append(out, [&](ByteWriter& w) { w.U16(value); });
}
inline void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Append(out, [&](ByteWriter& w) { w.U32(value); });
}
inline void AppendI32(std::vector<std::uint8_t>& out, std::int32_t value) {
    Append(out, [&](ByteWriter& w) { w.I32(value); });
}
inline void AppendTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    Append(out, [&](ByteWriter& w) { w.Tag(tag); });
}

// The field at `at`, through the product's ByteReader.
inline std::uint32_t LoadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    ByteReader reader(bytes);
    reader.Seek(at);
    return reader.U32();
}

// Overwrites the little-endian field at `at` (a header patched after it was built).
inline void StoreU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace quorvel::testing
