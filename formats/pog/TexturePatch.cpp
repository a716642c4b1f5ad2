// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/pog/TexturePatch.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "common/DataError.h"
#include "formats/SignedFile.h"
#include "formats/pig/PigBodySize.h"
#include "formats/pig/PigFormat.h"

#include <limits>
#include <map>
#include <stdexcept>
#include <string>

namespace quorvel {

namespace {

// Converts a texture patch between its file bytes and a TexturePatch. Reading runs in the file's
// order: the start, the numbers, the headers, then each body, found through its header's offset
// and measured by PatchBodySize; the first fault ends it and no partial patch is returned. Writing
// lays the bodies out afresh, so an offset stored in an entry's header has no influence on the
// result. Both directions refuse number 0 and repeated numbers, the reader with a fault and the
// writer with an exception.
constexpr std::size_t NumberSize = 2;

// Read as signed, so that a negative stored offset reaches the reader's range check as a negative
// number.
std::int32_t BodyOffsetOf(const PatchBitmapHeader& header) {
    return ByteReader(std::span(header).subspan(PatchBodyOffsetAt)).I32();
}

// Entries are counted from 1 in messages: index 0 reads "entry 1".
std::string EntryText(std::size_t index, std::uint16_t number) {
    return "entry " + std::to_string(index + 1) + " of the texture patch (bitmap " +
           std::to_string(number) + ")";
}

} // namespace

std::optional<std::size_t> PatchBodySize(const PatchBitmapHeader& header,
                                         std::span<const std::uint8_t> bodyStart) {
    const BitmapHeader fields = BitmapHeader::DecodeLater(header);
    const std::uint16_t width = fields.Width();
    const std::uint32_t rows = fields.Height();
    // A plain body's length follows from the header alone, so bodyStart is not looked at and may
    // be shorter than the result; the caller has to compare.
    if ((fields.Flags & FlagCompressed) == 0) {
        return static_cast<std::size_t>(PlainBodySize(width, rows));
    }
    const std::optional<std::int32_t> size = CompressedBodySize(bodyStart, width, rows);
    // The 16-bit row table takes two bytes a row, more than the narrow table's least size.
    const bool wideTable = (fields.Flags & FlagWideRowSizes) != 0;
    // With 64 rows the wide table needs at least 4 + 128 = 132 bytes. The sum is made in 64 bits
    // so that it cannot wrap.
    if (!size || (wideTable && *size < std::int64_t{4} + 2 * std::int64_t{rows})) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(*size);
}

Parsed<TexturePatch> ReadTexturePatch(std::span<const std::uint8_t> bytes) {
    const Parsed<std::int32_t> version = SignedFileVersion(bytes, "DPOG", "texture patch");
    if (const InputFault* fault = version.Fault()) {
        return *fault;
    }
    if (*version != TexturePatchVersion) {
        return InputFault{"The texture patch has version " + std::to_string(*version) +
                          "; only version 1 is read"};
    }
    // The version check does not cover the count, so its four bytes are made sure of before they
    // are read.
    if (bytes.size() < TexturePatchStartSize) {
        return InputFault{"The texture patch ends before its count"};
    }
    ByteReader reader(bytes);
    reader.Skip(SignedFileStartSize);
    const std::int32_t count = reader.I32();
    const std::size_t perEntry = NumberSize + PatchBitmapHeaderSize;
    // Dividing the remaining bytes avoids a product that could overflow, and bounds the resize
    // below by the file's real length. A file of 60 bytes has 48 left after its start, and 48 / 20
    // = 2, so a count of 3 is refused.
    if (count < 0 || std::size_t(count) > reader.Remaining() / perEntry) {
        return InputFault{"The texture patch declares " + std::to_string(count) + " bitmaps; its " +
                          std::to_string(bytes.size()) + " bytes hold the numbers and headers of " +
                          std::to_string(reader.Remaining() / perEntry)};
    }
    TexturePatch patch;
    patch.Entries.resize(std::size_t(count));
    std::map<std::uint16_t, std::size_t> seen;
    for (std::size_t i = 0; i < patch.Entries.size(); ++i) {
        const std::uint16_t number = reader.U16();
        if (number == 0) {
            return InputFault{"Entry " + std::to_string(i + 1) +
                              " of the texture patch has the bitmap number 0, which names no "
                              "bitmap (numbers start at 1)"};
        }
        // A failed emplace leaves the earlier entry in place, so at->second still gives the first
        // use of the number for the message.
        if (const auto [at, fresh] = seen.emplace(number, i); !fresh) {
            return InputFault{"Bitmap " + std::to_string(number) +
                              " is replaced twice in the texture patch (entries " +
                              std::to_string(at->second + 1) + " and " + std::to_string(i + 1) +
                              ")"};
        }
        patch.Entries[i].BitmapNumber = number;
    }
    // A second loop, because all the numbers come before the first header.
    for (PatchEntry& entry : patch.Entries) {
        const auto header = reader.Take(PatchBitmapHeaderSize);
        std::copy(header.begin(), header.end(), entry.Header.begin());
    }
    // Offsets count from here: with two entries, offset 0 is byte 52 of the file.
    const std::span<const std::uint8_t> data = bytes.subspan(reader.Position());
    for (std::size_t i = 0; i < patch.Entries.size(); ++i) {
        PatchEntry& entry = patch.Entries[i];
        const std::int32_t offset = BodyOffsetOf(entry.Header);
        // An offset equal to the data's size passes and leaves an empty rest; the size checks
        // below then decide.
        if (offset < 0 || std::size_t(offset) > data.size()) {
            return InputFault{"The body of " + EntryText(i, entry.BitmapNumber) + " at offset " +
                              std::to_string(offset) + " lies outside the file"};
        }
        // Each offset is followed on its own, so bodies may lie in any order, with gaps between
        // them, or share bytes.
        const auto rest = data.subspan(std::size_t(offset));
        const std::optional<std::size_t> size = PatchBodySize(entry.Header, rest);
        if (!size) {
            return InputFault{"The body of " + EntryText(i, entry.BitmapNumber) +
                              " has an invalid compressed size"};
        }
        if (*size > rest.size()) {
            return InputFault{"The body of " + EntryText(i, entry.BitmapNumber) + " needs " +
                              std::to_string(*size) + " bytes; the file holds " +
                              std::to_string(rest.size()) + " of them"};
        }
        // The body is copied, so the patch does not depend on the caller's bytes afterwards.
        entry.Body.assign(rest.begin(), rest.begin() + std::ptrdiff_t(*size));
    }
    return patch;
}

std::vector<std::uint8_t> EncodeTexturePatch(const TexturePatch& patch) {
    const std::size_t count = patch.Entries.size();
    if (count > std::size_t(std::numeric_limits<std::int32_t>::max())) {
        throw DataError("The texture patch would grow beyond 2 GB");
    }
    std::map<std::uint16_t, std::size_t> seen;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t number = patch.Entries[i].BitmapNumber;
        if (number == 0 || !seen.emplace(number, i).second) {
            throw std::invalid_argument("texture patch entry " + std::to_string(i + 1) +
                                        ": bitmap number " + std::to_string(number) +
                                        " is 0 or given twice");
        }
    }
    ByteWriter writer;
    writer.Tag("DPOG");
    writer.I32(TexturePatchVersion);
    writer.I32(static_cast<std::int32_t>(count));
    for (const PatchEntry& entry : patch.Entries) {
        writer.U16(entry.BitmapNumber);
    }
    // Kept in 64 bits so that the sum can pass the int32 range and be noticed before the cast.
    // Only a body's start has to fit: the last body may end beyond the limit. Bodies of 100 and 50
    // bytes get the offsets 0 and 100.
    std::int64_t offset = 0;
    for (const PatchEntry& entry : patch.Entries) {
        if (offset > std::numeric_limits<std::int32_t>::max()) {
            throw DataError("The texture patch would grow beyond 2 GB");
        }
        PatchBitmapHeader header = entry.Header;
        const auto offsetBytes = I32Bytes(static_cast<std::int32_t>(offset));
        std::copy(offsetBytes.begin(), offsetBytes.end(), header.begin() + PatchBodyOffsetAt);
        writer.Put(header);
        offset += static_cast<std::int64_t>(entry.Body.size());
    }
    // The order must match the loop above, which derived the offsets from it.
    for (const PatchEntry& entry : patch.Entries) {
        writer.Put(entry.Body);
    }
    return writer.Release();
}

} // namespace quorvel
