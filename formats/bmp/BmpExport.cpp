// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/bmp/BmpExport.h"

#include "common/ByteWriter.h"

#include <algorithm>

namespace quorvel {

std::vector<std::uint8_t> DIBFileBytes(const Dib& dib) {
    // Only the 256 entries an 8-bit picture has can be written.
    const std::uint32_t tableSize =
        std::min<std::uint32_t>(DIBColorTableSize(dib.Header), std::uint32_t{4} * 256);
    const std::uint32_t pixelOffset = BMPHeadersSize + tableSize;
    ByteWriter out(pixelOffset + dib.Pixels.size());
    out.U8('B');
    out.U8('M');
    out.U32(pixelOffset + dib.Header.SizeImage);
    out.U16(0);
    out.U16(0);
    out.U32(pixelOffset);
    out.Put(dib.Header.Encode());
    // An entry is stored as the file stores it: blue, green, red, reserved.
    static_assert(sizeof(RgbQuad) == 4);
    out.Put(std::span(reinterpret_cast<const std::uint8_t*>(dib.Colors.data()), tableSize));
    out.Put(dib.Pixels);
    return out.Release();
}

} // namespace quorvel
