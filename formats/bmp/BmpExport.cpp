#include "formats/bmp/BmpExport.h"

#include "common/AtomicFile.h"
#include "common/LittleEndian.h"

#include <algorithm>

namespace quorvel {

std::vector<std::uint8_t> DIBFileBytes(const Dib& dib) {
    // Only the 256 entries an 8-bit picture has can be written.
    const std::uint32_t tableSize =
        std::min<std::uint32_t>(DIBColorTableSize(dib.Header), std::uint32_t{4} * 256);
    const std::uint32_t pixelOffset = BMPHeadersSize + tableSize;
    std::vector<std::uint8_t> out;
    out.reserve(pixelOffset + dib.Pixels.size());
    out.insert(out.end(), {'B', 'M'});
    AppendU32(out, pixelOffset + dib.Header.SizeImage);
    AppendU16(out, 0);
    AppendU16(out, 0);
    AppendU32(out, pixelOffset);
    const auto header = dib.Header.Encode();
    out.insert(out.end(), header.begin(), header.end());
    for (std::uint32_t i = 0; i < tableSize / 4; ++i) {
        const RgbQuad& entry = dib.Colors[i];
        out.insert(out.end(), {entry.blue, entry.green, entry.red, entry.reserved});
    }
    out.insert(out.end(), dib.Pixels.begin(), dib.Pixels.end());
    return out;
}

void SaveTextureBMP(const std::string& path, const Dib& dib) {
    AtomicFile file(path);
    file.File().Write(DIBFileBytes(dib));
    file.Commit();
}

} // namespace quorvel
