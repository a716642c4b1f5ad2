// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/bmp/RgbPicture.h"

#include "common/ByteReader.h"
#include "formats/bmp/BmpDecode.h"
#include "formats/bmp/BmpReader.h"
#include "formats/bmp/Dib.h"

#include <algorithm>
#include <array>

namespace quorvel {

namespace {

// The files the editor has always read itself: a 40-byte header, no compression, 1/4/8/24 bits.
bool IsClassicBmp(std::span<const std::uint8_t> file) {
    ByteReader in(file);
    in.Seek(14);
    const std::uint32_t headerSize = in.U32();
    // The bit count is at byte 28 and the compression right behind it at 30, so the two reads
    // follow each other without another seek.
    in.Seek(28);
    const std::uint16_t bits = in.U16();
    const std::uint32_t compression = in.U32();
    return headerSize == DIBHeaderSize && compression == BmpUncompressed && bits != 16 &&
           bits != 32;
}

} // namespace

bool CarriesIndices(std::uint16_t bits, std::size_t tableEntries) {
    return bits == 8 && tableEntries == 256;
}

// Unpacks classic files here, row by row, and passes the others whole to DecodeBmpPicture.
// HasAlpha stays false on the path through this function, which is why the reserved bytes are
// cleared.
Parsed<RgbPicture> ReadBmpPicture(std::span<const std::uint8_t> file) {
    if (!IsClassicBmp(file)) {
        return DecodeBmpPicture(file);
    }
    const Parsed<BmpRows> opened = BmpRows::Open(file);
    if (const InputFault* fault = opened.Fault()) {
        return *fault;
    }
    // A reference into `opened`, which has to outlive it.
    const BmpRows& rows = *opened;
    const std::span<const RgbQuad> colors = rows.Colors();
    RgbPicture picture;
    picture.Width = rows.Width();
    picture.Height = rows.Height();
    const auto width = static_cast<std::size_t>(picture.Width);
    const std::size_t count = width * static_cast<std::size_t>(picture.Height);
    picture.Pixels.resize(count);
    // Goes by the number of entries in the file, not by `table`, which has 256 entries whatever
    // the file holds.
    const bool keepsIndices = CarriesIndices(rows.BitCount(), colors.size());
    // The colour of every index, its reserved byte 0: an index beyond the table is black.
    std::array<RgbQuad, 256> table{};
    // A table of 16 colours fills entries 0 to 15 and leaves 16 to 255 black. With 256 entries, no
    // 8-bit index can run past the array.
    std::copy_n(colors.begin(), std::min(colors.size(), table.size()), table.begin());
    for (RgbQuad& entry : table) {
        // RgbQuad's comparison includes this byte, so a leftover value would make equal colours
        // differ.
        entry.reserved = 0;
    }
    if (keepsIndices) {
        picture.Palette.assign(table.begin(), table.end());
        picture.Indices.resize(count);
    }
    for (std::int32_t y = 0; y < rows.Height(); ++y) {
        const std::span<const std::uint8_t> row = rows.Row(y);
        // Start of row y in the packed output, which has no padding between rows.
        RgbQuad* const out = picture.Pixels.data() + static_cast<std::size_t>(y) * width;
        if (rows.BitCount() == 24) {
            for (std::int32_t x = 0; x < rows.Width(); ++x) {
                out[x] = RowColor24(row, x);
                out[x].reserved = 0;
            }
        } else if (rows.BitCount() == 8) {
            for (std::size_t x = 0; x < width; ++x) {
                out[x] = table[row[x]];
            }
            if (keepsIndices) {
                // Copies `width` bytes only, so that row padding never gets into Indices.
                std::copy_n(row.begin(), width,
                            picture.Indices.begin() + static_cast<std::ptrdiff_t>(y) *
                                                          static_cast<std::ptrdiff_t>(width));
            }
        } else {
            // The remaining depths pack several pixels into a byte, so each index is extracted
            // before the colour lookup.
            for (std::int32_t x = 0; x < rows.Width(); ++x) {
                out[x] = table[RowColorIndex(row, rows.BitCount(), x)];
            }
        }
    }
    return picture;
}

} // namespace quorvel
