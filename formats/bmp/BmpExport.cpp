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
    for (std::uint32_t i = 0; i < tableSize / 4; ++i) {
        const RgbQuad& entry = dib.Colors[i];
        out.Put(std::array{entry.blue, entry.green, entry.red, entry.reserved});
    }
    out.Put(dib.Pixels);
    return out.Release();
}

} // namespace quorvel
