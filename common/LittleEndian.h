/*
 * Assembles integers from single bytes and takes them apart by shifting, so the result depends on
 * neither the host's byte order nor the alignment of the offset. The loads read at a given offset,
 * while the appends grow the vector at its end. Signed fields go through the unsigned 32-bit
 * routines, which keeps their bit pattern.
 */
#pragma once
// Little-endian fields of the Windows file layouts (BMP, DIB, WAV), read from and written into
// byte buffers. Callers check the bounds; these only move bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel {

inline std::uint16_t LoadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline std::uint32_t LoadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Widened before shifting: a byte promotes to int, where 0x80 << 24 would not fit.
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

inline std::int32_t LoadI32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Bytes FF FF FF FF give -1.
    return static_cast<std::int32_t>(LoadU32(bytes, at));
}

inline void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Lowest byte first: 0x12345678 is appended as 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

inline void AppendI32(std::vector<std::uint8_t>& out, std::int32_t value) {
    AppendU32(out, static_cast<std::uint32_t>(value));
}

inline void AppendTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    // Stops before the literal's terminating null, the fifth element of the array.
    for (std::size_t i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

inline bool HasTag(std::span<const std::uint8_t> bytes, std::size_t at, const char (&tag)[5]) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (bytes[at + i] != static_cast<std::uint8_t>(tag[i])) {
            return false;
        }
    }
    return true;
}

} // namespace quorvel
