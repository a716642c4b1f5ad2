// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/hog/Hog.h"

#include "common/ByteReader.h"

#include <algorithm>
#include <cstring>

namespace quorvel::formats {

// Converts HOG entry headers to and from bytes and walks an archive held in memory. WalkHog goes
// from header to header with Decode and records where and why it stopped. ReadHogMembers turns a
// cut walk into a refusal, while direct callers of WalkHog still get the complete entries before
// the cut. For writing, HogEntryHeaderFor checks name and size before it fills a header, which
// Encode then lays out as bytes.
bool HogNameFits(std::string_view name) {
    return name.size() <= HogNameFieldSize;
}

std::string HogEntryHeader::Name() const {
    const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
    return std::string(name.begin(), end);
}

void HogEntryHeader::PutName(std::string_view text) {
    // Limiting the count keeps memcpy inside the field. A text of 13 bytes leaves no room for the
    // zero, and Name() then takes the whole field.
    const std::size_t count = std::min(text.size(), HogNameFieldSize);
    std::memcpy(name.data(), text.data(), count);
    if (count < HogNameFieldSize) {
        name[count] = 0;
    }
}

void HogEntryHeader::PutNameZeroFilled(std::string_view text) {
    name.fill(0);
    PutName(text);
}

std::array<std::uint8_t, HogEntryHeaderSize> HogEntryHeader::Encode() const {
    // Written straight into the array: a packer encodes one header for every level.
    std::array<std::uint8_t, HogEntryHeaderSize> bytes{};
    std::copy(name.begin(), name.end(), bytes.begin());
    for (std::size_t i = 0; i < 4; ++i) {
        // Byte i takes the eight bits from 8 * i up: a size of 0x1234 is stored as 34 12 00 00 in
        // bytes 13 to 16.
        bytes[HogNameFieldSize + i] = static_cast<std::uint8_t>(size >> (8 * i)); // little-endian
    }
    return bytes;
}

HogEntryHeader HogEntryHeader::Decode(std::span<const std::uint8_t, HogEntryHeaderSize> bytes) {
    quorvel::ByteReader reader(bytes);
    HogEntryHeader header;
    const auto name = reader.Take(HogNameFieldSize);
    std::copy(name.begin(), name.end(), header.name.begin());
    header.size = reader.U32();
    return header;
}

bool StartsWithHogSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= HogSignature.size() &&
           std::equal(HogSignature.begin(), HogSignature.end(), bytes.begin());
}

HogWalk WalkHog(std::span<const std::uint8_t> archive) {
    HogWalk walk;
    if (!StartsWithHogSignature(archive)) {
        walk.end = HogWalkEnd::NoSignature;
        return walk;
    }
    std::size_t offset = HogSignature.size();
    while (offset < archive.size()) {
        // The loop condition keeps this subtraction from wrapping, and the check guarantees the 17
        // bytes that first() takes below.
        if (archive.size() - offset < HogEntryHeaderSize) {
            walk.end = HogWalkEnd::TruncatedHeader;
            walk.endOffset = offset;
            return walk;
        }
        const auto header =
            HogEntryHeader::Decode(archive.subspan(offset).first<HogEntryHeaderSize>());
        const std::size_t dataOffset = offset + HogEntryHeaderSize;
        // The offset stays at the header of the cut entry, so that a caller can decode that header
        // again for its message.
        if (archive.size() - dataOffset < header.size) {
            walk.end = HogWalkEnd::TruncatedData;
            walk.endOffset = offset;
            return walk;
        }
        walk.members.push_back({header.Name(), header.name, offset, dataOffset, header.size});
        // Moves on by at least 17 bytes, so even empty members end the loop. A first member of 10
        // bytes has its header at 3, its data at 20 and the next header at 30.
        offset = dataOffset + header.size;
    }
    walk.endOffset = offset;
    return walk;
}

Parsed<HogEntryHeader> HogEntryHeaderFor(std::string_view nameField, std::uint64_t size) {
    // Without a zero byte, find gives npos and substr takes the whole text. This part serves the
    // empty test and the message; the fit is judged on all of nameField, since the bytes after a
    // zero are stored too.
    const std::string_view name = nameField.substr(0, nameField.find('\0'));
    if (name.empty()) {
        return InputFault{"a member needs a name"};
    }
    if (!HogNameFits(nameField)) {
        return InputFault{"the name " + std::string(name) + " does not fit the 13-byte name field"};
    }
    if (size > HogMaxMemberSize) {
        return InputFault{"larger than an archive member can be (4294967295 bytes)"};
    }
    HogEntryHeader header;
    header.PutNameZeroFilled(nameField);
    header.size = static_cast<std::uint32_t>(size);
    return header;
}

Parsed<std::vector<HogMember>> ReadHogMembers(std::span<const std::uint8_t> archive) {
    HogWalk walk = WalkHog(archive);
    // Counts from 0: a cut after two complete entries is reported as member 2. Taken before the
    // members are moved out.
    const std::string position = std::to_string(walk.members.size());
    const std::string offset = std::to_string(walk.endOffset);
    switch (walk.end) {
    case HogWalkEnd::Complete:
        return std::move(walk.members);
    case HogWalkEnd::NoSignature:
        return InputFault{HogNotArchiveText};
    case HogWalkEnd::TruncatedHeader:
        return InputFault{"the archive ends inside the header of member " + position +
                          " at offset " + offset};
    case HogWalkEnd::TruncatedData:
        break;
    }
    // The cut entry is not among the members, so its header is decoded again; TruncatedData means
    // that all 17 bytes of it are there.
    const auto header =
        HogEntryHeader::Decode(archive.subspan(walk.endOffset).first<HogEntryHeaderSize>());
    return InputFault{"the archive ends inside the data of member " + position + " (" +
                      header.Name() + ", " + std::to_string(header.size) + " bytes at offset " +
                      std::to_string(walk.endOffset + HogEntryHeaderSize) + ")"};
}

std::string HogNameFieldText(const std::array<std::uint8_t, HogNameFieldSize>& field) {
    // Searches from the back; base() of the iterator found points just past the last nonzero byte.
    // A field of zeros gives rend(), whose base is begin(), and so an empty text.
    const auto last =
        std::find_if(field.rbegin(), field.rend(), [](std::uint8_t b) { return b != 0; });
    return std::string(field.begin(), last.base());
}

} // namespace quorvel::formats
