// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/pig/PigDirectory.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"

#include <stdexcept>

namespace quorvel {

namespace {

// Converts a resource file's directory between bytes and lists of headers, and works out where its
// parts lie. Sizes come from two sources: before reading, from the counts in a PigIdentity, and
// afterwards from the lengths of the lists. Both go through HeadersSize and CountsSize, so they
// agree on the layout. A reader takes DirectoryHeadersStart and DirectoryHeadersSize first,
// fetches those bytes, then calls ReadPigDirectory.
std::int64_t HeadersSize(HeaderLayout layout, std::int64_t bitmaps, std::int64_t sounds) {
    if (layout == HeaderLayout::LaterGame) {
        return std::int64_t{LaterBitmapHeaderSize} * bitmaps;
    }
    return std::int64_t{BitmapHeaderSize} * bitmaps + std::int64_t{SoundHeaderSize} * sounds;
}

HeaderLayout LayoutOf(const PigIdentity& identity) {
    return identity.Kind == PigKind::LaterGame ? HeaderLayout::LaterGame : HeaderLayout::FirstGame;
}

std::int64_t CountsSize(HeaderLayout layout) {
    return layout == HeaderLayout::LaterGame ? std::int64_t{LaterDirectoryStartSize}
                                             : std::int64_t{DirectoryCountsSize};
}

} // namespace

// Counted from the lists as they stand: adding or removing an entry moves DataAreaStart, and with
// it the place in the file that an unchanged Offset points to.
std::int64_t PigDirectory::Size() const {
    return CountsSize(Layout) + HeadersSize(Layout, static_cast<std::int64_t>(Bitmaps.size()),
                                            static_cast<std::int64_t>(Sounds.size()));
}

// With DirectoryOffset 0, two bitmaps and one sound give 8 + 34 + 20 = 62; two bitmaps of the
// later game give 12 + 36 = 48.
std::int64_t PigDirectory::DataAreaStart() const {
    return std::int64_t{DirectoryOffset} + Size();
}

Parsed<std::size_t> DirectoryHeadersSize(const PigIdentity& identity) {
    // A negative count cannot give a list its room.
    if (identity.BitmapCount < 0 || identity.SoundCount < 0) {
        return InputFault{"List index out of bounds"};
    }
    // The acceptance test has bounded both counts from above, so the directory is small (the
    // later game's headers lie inside the file).
    return static_cast<std::size_t>(
        HeadersSize(LayoutOf(identity), identity.BitmapCount, identity.SoundCount));
}

std::int64_t DirectoryHeadersStart(const PigIdentity& identity) {
    return std::int64_t{identity.DirectoryOffset} + CountsSize(LayoutOf(identity));
}

PigDirectory ReadPigDirectory(const PigIdentity& identity, std::span<const std::uint8_t> headers) {
    const Parsed<std::size_t> size = DirectoryHeadersSize(identity);
    // The caller should already have met the refusal from DirectoryHeadersSize, so a negative
    // count here is a programming error and not an input fault.
    if (!size) {
        throw std::invalid_argument("ReadPigDirectory: a directory with a negative count");
    }
    ByteReader reader(headers);
    // Taken in one piece before the lists get their room: too few bytes throw here, and the raw
    // pointer below stays inside the span.
    const std::span<const std::uint8_t> bytes = reader.Take(*size);
    PigDirectory directory;
    directory.Layout = LayoutOf(identity);
    directory.DirectoryOffset = identity.DirectoryOffset;
    directory.Bitmaps.reserve(static_cast<std::size_t>(identity.BitmapCount));
    const std::uint8_t* header = bytes.data();
    if (directory.Layout == HeaderLayout::LaterGame) {
        for (std::int32_t i = 0; i < identity.BitmapCount; ++i, header += LaterBitmapHeaderSize) {
            directory.Bitmaps.push_back(
                BitmapHeader::DecodeLater(std::span<const std::uint8_t, LaterBitmapHeaderSize>(
                    header, LaterBitmapHeaderSize)));
        }
        // Sounds stays empty whatever SoundCount says, as EncodePigDirectory demands of this
        // layout.
        return directory;
    }
    directory.Sounds.reserve(static_cast<std::size_t>(identity.SoundCount));
    for (std::int32_t i = 0; i < identity.BitmapCount; ++i, header += BitmapHeaderSize) {
        directory.Bitmaps.push_back(BitmapHeader::Decode(
            std::span<const std::uint8_t, BitmapHeaderSize>(header, BitmapHeaderSize)));
    }
    // The pointer goes on from where the bitmap loop left it, behind the last bitmap header, so
    // this loop must come second.
    for (std::int32_t i = 0; i < identity.SoundCount; ++i, header += SoundHeaderSize) {
        directory.Sounds.push_back(SoundHeader::Decode(
            std::span<const std::uint8_t, SoundHeaderSize>(header, SoundHeaderSize)));
    }
    return directory;
}

std::vector<std::uint8_t> EncodePigDirectory(const PigDirectory& directory) {
    ByteWriter bytes(static_cast<std::size_t>(directory.Size()));
    if (directory.Layout == HeaderLayout::LaterGame) {
        // The later layout has no place for sounds, and Size() does not count them; writing on
        // would drop them silently.
        if (!directory.Sounds.empty()) {
            throw std::invalid_argument("EncodePigDirectory: the later game's file has no sounds");
        }
        bytes.Put(LaterGameSignature);
        bytes.I32(LaterGameVersion);
        bytes.I32(static_cast<std::int32_t>(directory.Bitmaps.size()));
        for (const BitmapHeader& header : directory.Bitmaps) {
            bytes.Put(header.EncodeLater());
        }
        return bytes.Release();
    }
    // Both counts come before any header, the order DirectoryHeadersStart relies on.
    // DirectoryOffset is not among the bytes: the caller must write them at that position.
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
