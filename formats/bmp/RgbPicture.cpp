// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/bmp/RgbPicture.h"

#include "common/ByteReader.h"
#include "formats/bmp/BmpDecode.h"
#include "formats/bmp/BmpReader.h"
#include "formats/bmp/Dib.h"

namespace quorvel {

namespace {

// The files the editor has always read itself: a 40-byte header, no compression, 1/4/8/24 bits.
bool IsClassicBmp(std::span<const std::uint8_t> file) {
    ByteReader in(file);
    in.Seek(14);
    const std::uint32_t headerSize = in.U32();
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

Parsed<RgbPicture> ReadBmpPicture(std::span<const std::uint8_t> file) {
    if (!IsClassicBmp(file)) {
        return DecodeBmpPicture(file);
    }
    const Parsed<BmpRows> opened = BmpRows::Open(file);
    if (const InputFault* fault = opened.Fault()) {
        return *fault;
    }
    const BmpRows& rows = *opened;
    const std::span<const RgbQuad> colors = rows.Colors();
    RgbPicture picture;
    picture.Width = rows.Width();
    picture.Height = rows.Height();
    const std::size_t count =
        static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height);
    picture.Pixels.reserve(count);
    const bool keepsIndices = CarriesIndices(rows.BitCount(), colors.size());
    if (keepsIndices) {
        picture.Palette.assign(colors.begin(), colors.end());
        picture.Indices.reserve(count);
    }
    for (std::int32_t y = 0; y < rows.Height(); ++y) {
        const std::span<const std::uint8_t> row = rows.Row(y);
        for (std::int32_t x = 0; x < rows.Width(); ++x) {
            if (rows.BitCount() == 24) {
                picture.Pixels.push_back(RowColor24(row, x));
                continue;
            }
            const std::uint8_t index = RowColorIndex(row, rows.BitCount(), x);
            picture.Pixels.push_back(index < colors.size() ? colors[index] : RgbQuad{});
            if (keepsIndices) {
                picture.Indices.push_back(index);
            }
        }
    }
    for (RgbQuad& pixel : picture.Pixels) {
        pixel.reserved = 0;
    }
    for (RgbQuad& entry : picture.Palette) {
        entry.reserved = 0;
    }
    return picture;
}

} // namespace quorvel
