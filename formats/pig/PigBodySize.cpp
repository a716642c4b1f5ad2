// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/pig/PigBodySize.h"

#include "common/ByteReader.h"
#include "formats/pig/BodyLayout.h"

namespace quorvel {

// Settles how many rows a picture has and how long its compressed body is, from the header and the
// body's first bytes. RowProbeSize says how many bytes to fetch, PictureRows turns them into rows,
// and those rows then bound the size word in CompressedBodySize.
bool RowsDependOnBody(const BitmapHeader& header) {
    // The later game's headers tell the whole height.
    return header.Layout == HeaderLayout::FirstGame && header.Width() == HighResWidth &&
           (header.Flags & FlagCompressed) != 0;
}

std::size_t RowProbeSize(const BitmapHeader& header) {
    return RowsDependOnBody(header) ? RowProbeBytes(header.HeightByte) : 0;
}

std::uint32_t PictureRows(const BitmapHeader& header, std::span<const std::uint8_t> bodyStart) {
    if (!RowsDependOnBody(header)) {
        return header.Height();
    }
    return CompressedPictureRows(bodyStart, header.HeightByte);
}

std::optional<std::int32_t> CompressedBodySize(std::span<const std::uint8_t> bodyStart,
                                               std::uint16_t width, std::uint32_t rows) {
    if (bodyStart.size() < CompressedSizeWordSize) {
        return std::nullopt;
    }
    const std::int32_t size = ByteReader(bodyStart).I32();
    // Compared in 64 bits, and a negative size word fails the lower bound. A 64 x 64 picture
    // accepts 68 to 4 + 128 + 64 x 255 = 16452.
    if (size < std::int64_t{CompressedSizeWordSize} + rows ||
        size > MaxCompressedBodySize(width, rows)) {
        return std::nullopt;
    }
    return size;
}

} // namespace quorvel
