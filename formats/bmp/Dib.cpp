#include "formats/bmp/Dib.h"

#include "common/LittleEndian.h"

namespace quorvel {

std::array<std::uint8_t, DIBHeaderSize> DibHeader::Encode() const {
    std::vector<std::uint8_t> out;
    out.reserve(DIBHeaderSize);
    AppendU32(out, Size);
    AppendI32(out, Width);
    AppendI32(out, Height);
    AppendU16(out, Planes);
    AppendU16(out, BitCount);
    AppendU32(out, Compression);
    AppendU32(out, SizeImage);
    AppendI32(out, XPelsPerMeter);
    AppendI32(out, YPelsPerMeter);
    AppendU32(out, ClrUsed);
    AppendU32(out, ClrImportant);
    std::array<std::uint8_t, DIBHeaderSize> bytes{};
    std::copy(out.begin(), out.end(), bytes.begin());
    return bytes;
}

DibHeader DibHeader::Decode(std::span<const std::uint8_t, DIBHeaderSize> bytes) {
    DibHeader header;
    header.Size = LoadU32(bytes, 0);
    header.Width = LoadI32(bytes, 4);
    header.Height = LoadI32(bytes, 8);
    header.Planes = LoadU16(bytes, 12);
    header.BitCount = LoadU16(bytes, 14);
    header.Compression = LoadU32(bytes, 16);
    header.SizeImage = LoadU32(bytes, 20);
    header.XPelsPerMeter = LoadI32(bytes, 24);
    header.YPelsPerMeter = LoadI32(bytes, 28);
    header.ClrUsed = LoadU32(bytes, 32);
    header.ClrImportant = LoadU32(bytes, 36);
    return header;
}

std::uint8_t Dib::PixelAt(std::int32_t x, std::int32_t y) const {
    return Pixels[DIBPixelOffset(Header, x, y)];
}

std::uint32_t DIBColorCount(const DibHeader& header) {
    if (header.ClrUsed > 0) {
        return header.ClrUsed & 0xFFFF;
    }
    switch (header.BitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

std::uint32_t DIBColorTableSize(const DibHeader& header) {
    return DIBColorCount(header) * 4;
}

std::uint32_t DIBRowBytes(std::uint32_t bits) {
    return ((bits + 31) / 32) * 4;
}

void FillDIBHeader(DibHeader& header, std::int32_t width, std::int32_t height,
                   std::uint16_t requestedBits) {
    header = DibHeader{};
    header.Size = DIBHeaderSize;
    header.Width = width;
    header.Height = height;
    header.Planes = 1;
    header.BitCount = requestedBits <= 1 ? 1 : requestedBits <= 4 ? 4 : requestedBits <= 8 ? 8 : 24;
    header.Compression = 0;
    header.SizeImage = DIBRowBytes(static_cast<std::uint32_t>(width) * header.BitCount) *
                       static_cast<std::uint32_t>(height);
}

std::size_t DIBPixelOffset(const DibHeader& header, std::int32_t x, std::int32_t y) {
    const std::size_t stride = DIBRowBytes(static_cast<std::uint32_t>(header.Width) * 8);
    return stride * static_cast<std::size_t>(header.Height - 1 - y) + static_cast<std::size_t>(x);
}

} // namespace quorvel
