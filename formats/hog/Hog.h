// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// HOG archive layout: the signature "DHF", then entries back to back up to the end of the file,
// each a 17-byte packed header (13-byte name field, 32-bit little-endian size) and its data.

#include "formats/InputFault.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::formats {

inline constexpr std::array<std::uint8_t, 3> HogSignature = {'D', 'H', 'F'};

// True when the bytes begin with HogSignature.
bool StartsWithHogSignature(std::span<const std::uint8_t> bytes);

inline constexpr std::size_t HogNameFieldSize = 13;
inline constexpr std::size_t HogEntryHeaderSize = 17;

inline constexpr std::uint64_t HogMaxMemberSize = 0xFFFFFFFF;

// True when the name fits the 13-byte name field (a 13-character name has no terminator).
bool HogNameFits(std::string_view name);

struct HogEntryHeader {
    std::array<std::uint8_t, HogNameFieldSize> name{};
    std::uint32_t size = 0;

    // The name as readers see it: the field up to its first zero byte, at most 13 characters.
    std::string Name() const;

    // Stores the name and, when shorter than the field, its terminating zero. The bytes after the
    // terminator are left as they were: one writer reuses one header for every entry, so they may
    // hold the tail of an earlier, longer name. Readers ignore them. The name must fit.
    void PutName(std::string_view text);

    // Clears the whole field to zero, then stores the name (the zero-filled form).
    void PutNameZeroFilled(std::string_view text);

    std::array<std::uint8_t, HogEntryHeaderSize> Encode() const;
    static HogEntryHeader Decode(std::span<const std::uint8_t, HogEntryHeaderSize> bytes);
};

// The header of a member to write: `nameField` is the name field's leading bytes as they are to
// be stored, the rest of the field zero; the member's name is the part before a zero byte, and
// bytes after one are kept (an archive written by the level packer carries such bytes, and a
// rewrite keeps them). Refused: an empty name, a field longer than 13 bytes, a size beyond 32
// bits.
Parsed<HogEntryHeader> HogEntryHeaderFor(std::string_view nameField, std::uint64_t size);

// One member found by walking an archive held in memory.
struct HogMember {
    std::string name;
    std::array<std::uint8_t, HogNameFieldSize> nameField{}; // as stored, bytes after a zero too
    std::size_t headerOffset = 0;
    std::size_t dataOffset = 0;
    std::uint32_t size = 0;
};

enum class HogWalkEnd {
    Complete,        // the last entry ended exactly at the end of the file
    NoSignature,     // shorter than 3 bytes or not starting with "DHF"
    TruncatedHeader, // the file ends inside a 17-byte header
    TruncatedData,   // the file ends inside an entry's data
};

struct HogWalk {
    std::vector<HogMember> members; // the complete entries before any truncation
    HogWalkEnd end = HogWalkEnd::Complete;
    std::size_t endOffset = 0; // where the walk stopped
};

// The reason given for a file that is no archive, by every reader of archives.
inline constexpr const char* HogNotArchiveText =
    "Not a HOG archive (it does not start with \"DHF\")";

// Walks the entries from offset 3 to the end of the archive.
HogWalk WalkHog(std::span<const std::uint8_t> archive);

// The members of a whole archive, in their order. Refused: a file that does not start with the
// signature, one that ends inside a header or inside a member's data.
Parsed<std::vector<HogMember>> ReadHogMembers(std::span<const std::uint8_t> archive);

// The name field as text, without the zero bytes that end it: the name, then, when a zero byte is
// followed by others that are not zero, that zero byte and the rest up to the last of them.
std::string HogNameFieldText(const std::array<std::uint8_t, HogNameFieldSize>& field);

} // namespace quorvel::formats
