// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/bmp/Dib.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"

#include <algorithm>

namespace quorvel {

// Converts the 40-byte info header to and from bytes and works out the sizes and offsets that
// follow from it. Encode and Decode pass through the fields in one shared order, which is the
// stored order, so a field moved in one must move in the other. DIBRowBytes is the base of the
// size arithmetic: FillDIBHeader uses it for the image size and DIBPixelOffset for the stride, on
// which PixelAt relies.
std::array<std::uint8_t, DIBHeaderSize> DibHeader::Encode() const {
    ByteWriter out(DIBHeaderSize);
    out.U32(Size);
    out.I32(Width);
    out.I32(Height);
    out.U16(Planes);
    out.U16(BitCount);
    out.U32(Compression);
    out.U32(SizeImage);
    out.I32(XPelsPerMeter);
    out.I32(YPelsPerMeter);
    out.U32(ClrUsed);
    out.U32(ClrImportant);
    std::array<std::uint8_t, DIBHeaderSize> bytes{};
    std::copy(out.Bytes().begin(), out.Bytes().end(), bytes.begin());
    return bytes;
}

DibHeader DibHeader::Decode(std::span<const std::uint8_t, DIBHeaderSize> bytes) {
    ByteReader in(bytes);
    DibHeader header;
    header.Size = in.U32();
    header.Width = in.I32();
    header.Height = in.I32();
    header.Planes = in.U16();
    header.BitCount = in.U16();
    header.Compression = in.U32();
    header.SizeImage = in.U32();
    header.XPelsPerMeter = in.I32();
    header.YPelsPerMeter = in.I32();
    header.ClrUsed = in.U32();
    header.ClrImportant = in.U32();
    return header;
}

// Looks up without a range check: x must lie in 0 to Width - 1 and y in 0 to Height - 1.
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
    // Rounds up to 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, 12
    // bytes.
    return ((bits + 31) / 32) * 4;
}

void FillDIBHeader(DibHeader& header, std::int32_t width, std::int32_t height,
                   std::uint16_t requestedBits) {
    // Zeroes the fields not set below; with ClrUsed at 0, DIBColorCount goes by the bit count.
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
    // The bottom row is stored first: in a picture 5 wide and 3 high the stride is 8, so pixel (2,
    // 0) is at 8 x 2 + 2 = 18.
    return stride * static_cast<std::size_t>(header.Height - 1 - y) + static_cast<std::size_t>(x);
}

} // namespace quorvel
