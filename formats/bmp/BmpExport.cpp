// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/bmp/BmpExport.h"

#include "common/ByteWriter.h"

#include <algorithm>

namespace quorvel {

namespace {

// The file header, the info header and the colour table, with room reserved for `pixelBytes`
// behind them.
ByteWriter HeadersAndTable(const DibHeader& header, const ColorTable& colors,
                           std::size_t pixelBytes) {
    // Only the 256 entries an 8-bit picture has can be written.
    const std::uint32_t tableSize =
        std::min<std::uint32_t>(DIBColorTableSize(header), std::uint32_t{4} * 256);
    const std::uint32_t pixelOffset = BMPHeadersSize + tableSize;
    ByteWriter out(pixelOffset + pixelBytes);
    out.U8('B');
    out.U8('M');
    out.U32(pixelOffset + header.SizeImage);
    out.U16(0);
    out.U16(0);
    out.U32(pixelOffset);
    out.Put(header.Encode());
    // An entry is stored as the file stores it: blue, green, red, reserved.
    static_assert(sizeof(RgbQuad) == 4);
    out.Put(std::span(reinterpret_cast<const std::uint8_t*>(colors.data()), tableSize));
    return out;
}

} // namespace

std::vector<std::uint8_t> DIBFileBytes(const Dib& dib) {
    ByteWriter out = HeadersAndTable(dib.Header, dib.Colors, dib.Pixels.size());
    out.Put(dib.Pixels);
    return out.Release();
}

std::span<std::uint8_t> DIBFileFrame(const DibHeader& header, const ColorTable& colors,
                                     std::size_t pixelBytes, std::vector<std::uint8_t>& file) {
    const ByteWriter headers = HeadersAndTable(header, colors, 0);
    file.resize(headers.Size() + pixelBytes);
    std::copy(headers.Bytes().begin(), headers.Bytes().end(), file.begin());
    return std::span(file).subspan(headers.Size());
}

} // namespace quorvel
