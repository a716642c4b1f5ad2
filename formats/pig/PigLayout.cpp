// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/pig/PigLayout.h"

#include "common/ByteWriter.h"
#include "common/DataError.h"

#include <limits>
#include <stdexcept>

namespace quorvel {

namespace {

// Plans a new resource file and builds its bytes in memory. LayOutPigFile checks the contents and
// gives each header its Offset, EncodePigFileStart turns that directory into the bytes before the
// data area, and EncodePigFile appends the bodies. Offsets are handed out for bitmaps, then
// sounds, and the bodies have to be appended in that same order, or headers would point at other
// entries' data.
constexpr std::int64_t MaxOffset = std::numeric_limits<std::int32_t>::max();

std::int32_t BodySize(const std::vector<std::uint8_t>& body) {
    if (std::int64_t(body.size()) > MaxOffset) {
        throw DataError("The resource file would grow beyond 2 GB");
    }
    return static_cast<std::int32_t>(body.size());
}

} // namespace

std::int32_t PackedOffsets::Next(std::int32_t size) {
    // Only the Offset has to fit: the last body may end beyond it.
    if (next_ > MaxOffset) {
        throw DataError("The resource file would grow beyond 2 GB");
    }
    const auto offset = static_cast<std::int32_t>(next_);
    // Kept in 64 bits, so a last body that ends beyond the int32 range does not overflow here; the
    // call after it throws.
    next_ += size;
    return offset;
}

PigDirectory LayOutPigFile(const PigFileContents& contents) {
    const std::size_t leading = contents.Leading.size();
    // Zero passes as version 1.0. A directory at 9999 would be refused here, since
    // DirectoryOffsetOf takes a first word below 10000 for a bitmap count. The upper bound lets
    // the size fit the int32 DirectoryOffset.
    if (leading != 0 && (leading < std::size_t(Version14Threshold) || leading > MaxOffset)) {
        throw std::invalid_argument("LayOutPigFile: the leading bytes of a version 1.4 file are "
                                    "10,000 bytes to 2 GB long");
    }
    // The loops below index the bodies by header position, so a shorter body list would be read
    // past its end.
    if (contents.BitmapBodies.size() != contents.Bitmaps.size() ||
        contents.SoundBodies.size() != contents.Sounds.size()) {
        throw std::invalid_argument("LayOutPigFile: one body for every header");
    }
    if (contents.Layout == HeaderLayout::LaterGame && (leading != 0 || !contents.Sounds.empty())) {
        throw std::invalid_argument("LayOutPigFile: the later game's file has no leading bytes "
                                    "and no sounds");
    }
    PigDirectory directory;
    directory.Layout = contents.Layout;
    directory.DirectoryOffset = static_cast<std::int32_t>(leading);
    directory.Bitmaps = contents.Bitmaps;
    directory.Sounds = contents.Sounds;
    // One counter serves both loops, so sounds go on where bitmaps end: bitmap bodies of 100 and
    // 50 bytes and a sound of 30 get Offsets 0, 100 and 150.
    PackedOffsets offsets;
    for (std::size_t i = 0; i < directory.Bitmaps.size(); ++i) {
        directory.Bitmaps[i].Offset = offsets.Next(BodySize(contents.BitmapBodies[i]));
    }
    for (std::size_t i = 0; i < directory.Sounds.size(); ++i) {
        directory.Sounds[i].Offset = offsets.Next(BodySize(contents.SoundBodies[i]));
    }
    return directory;
}

std::vector<std::uint8_t> EncodePigFileStart(std::span<const std::uint8_t> leading,
                                             const PigDirectory& directory) {
    if (leading.size() != std::size_t(directory.DirectoryOffset)) {
        throw std::invalid_argument("EncodePigFileStart: the directory follows the leading bytes");
    }
    ByteWriter bytes(static_cast<std::size_t>(directory.DataAreaStart()));
    // A version 1.4 file's first word is its directory offset; the rest of the leading bytes are
    // carried as they are.
    if (!leading.empty()) {
        constexpr std::size_t FirstWordSize = 4;
        // The size check above would let 1 to 3 bytes through with a matching offset, and
        // subspan(4) needs at least 4.
        if (leading.size() < FirstWordSize) {
            throw std::invalid_argument("EncodePigFileStart: leading bytes without a first word");
        }
        // Replaces the caller's first four bytes rather than adding to them, so 10000 leading
        // bytes go out as 4 + 9996.
        bytes.I32(directory.DirectoryOffset);
        bytes.Put(leading.subspan(FirstWordSize));
    }
    bytes.Put(EncodePigDirectory(directory));
    return bytes.Release();
}

std::vector<std::uint8_t> EncodePigFile(const PigFileContents& contents) {
    const PigDirectory directory = LayOutPigFile(contents);
    std::vector<std::uint8_t> bytes = EncodePigFileStart(contents.Leading, directory);
    // Adds up the final size first, so that the appending below does not reallocate the buffer.
    std::size_t size = bytes.size();
    for (const auto* bodies : {&contents.BitmapBodies, &contents.SoundBodies}) {
        for (const auto& body : *bodies) {
            size += body.size();
        }
    }
    bytes.reserve(size);
    for (const auto* bodies : {&contents.BitmapBodies, &contents.SoundBodies}) {
        for (const auto& body : *bodies) {
            bytes.insert(bytes.end(), body.begin(), body.end());
        }
    }
    return bytes;
}

} // namespace quorvel
