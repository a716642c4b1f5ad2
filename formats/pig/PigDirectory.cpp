// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/pig/PigDirectory.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"

#include <stdexcept>

namespace quorvel {

namespace {

std::int64_t HeadersSize(std::int64_t bitmaps, std::int64_t sounds) {
    return std::int64_t{BitmapHeaderSize} * bitmaps + std::int64_t{SoundHeaderSize} * sounds;
}

} // namespace

std::int64_t PigDirectory::Size() const {
    return std::int64_t{DirectoryCountsSize} +
           HeadersSize(static_cast<std::int64_t>(Bitmaps.size()),
                       static_cast<std::int64_t>(Sounds.size()));
}

std::int64_t PigDirectory::DataAreaStart() const {
    return std::int64_t{DirectoryOffset} + Size();
}

Parsed<std::size_t> DirectoryHeadersSize(const PigIdentity& identity) {
    // A negative count cannot give a list its room.
    if (identity.BitmapCount < 0 || identity.SoundCount < 0) {
        return InputFault{"List index out of bounds"};
    }
    // The acceptance test has bounded both counts from above, so the directory is small.
    return static_cast<std::size_t>(HeadersSize(identity.BitmapCount, identity.SoundCount));
}

PigDirectory ReadPigDirectory(const PigIdentity& identity, std::span<const std::uint8_t> headers) {
    const Parsed<std::size_t> size = DirectoryHeadersSize(identity);
    if (!size) {
        throw std::invalid_argument("ReadPigDirectory: a directory with a negative count");
    }
    ByteReader reader(headers);
    const std::span<const std::uint8_t> bytes = reader.Take(*size);
    PigDirectory directory;
    directory.DirectoryOffset = identity.DirectoryOffset;
    directory.Bitmaps.reserve(static_cast<std::size_t>(identity.BitmapCount));
    directory.Sounds.reserve(static_cast<std::size_t>(identity.SoundCount));
    const std::uint8_t* header = bytes.data();
    for (std::int32_t i = 0; i < identity.BitmapCount; ++i, header += BitmapHeaderSize) {
        directory.Bitmaps.push_back(BitmapHeader::Decode(
            std::span<const std::uint8_t, BitmapHeaderSize>(header, BitmapHeaderSize)));
    }
    for (std::int32_t i = 0; i < identity.SoundCount; ++i, header += SoundHeaderSize) {
        directory.Sounds.push_back(SoundHeader::Decode(
            std::span<const std::uint8_t, SoundHeaderSize>(header, SoundHeaderSize)));
    }
    return directory;
}

std::vector<std::uint8_t> EncodePigDirectory(const PigDirectory& directory) {
    ByteWriter bytes(static_cast<std::size_t>(directory.Size()));
    bytes.I32(static_cast<std::int32_t>(directory.Bitmaps.size()));
    bytes.I32(static_cast<std::int32_t>(directory.Sounds.size()));
    for (const BitmapHeader& header : directory.Bitmaps) {
        bytes.Put(header.Encode());
    }
    for (const SoundHeader& header : directory.Sounds) {
        bytes.Put(header.Encode());
    }
    return bytes.Release();
}

} // namespace quorvel
