// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/bmp/BmpCheck.h"

#include "common/ByteReader.h"
#include "formats/bmp/BmpDecode.h"
#include "formats/bmp/BmpExport.h"

namespace quorvel {

namespace {

// The text of the first failing test, or nothing; `headers` holds the first 54 bytes.
const char* BmpHeaderFault(std::span<const std::uint8_t> headers, std::int64_t fileLength) {
    // The reads below end at byte 34, well within the 54 bytes that IsWindowsBMP makes sure of.
    ByteReader in(headers);
    const std::uint8_t type[2] = {in.U8(), in.U8()}; // braced: read in this order
    const bool typeBM = type[0] == 'B' && type[1] == 'M';
    const std::int64_t sizeField = in.U32();
    // The halving rounds down: a file of 1001 bytes passes with a size field of 1001 or 500.
    if (!typeBM || (sizeField != fileLength && sizeField != fileLength / 2)) {
        return BitmapTypeSizeErrorText;
    }
    in.Seek(14);
    const std::uint32_t headerSize = in.U32();
    if (headerSize == 12 || headerSize == 64) {
        return BitmapOs2ErrorText;
    }
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124) {
        return BitmapHeaderErrorText;
    }
    // A stored bit count of 264 (0x0108) is therefore taken as 8.
    in.Seek(28);
    // The low byte of the bit count is all that is compared.
    const std::uint8_t bits = in.U8();
    // Steps over the high byte of the bit count, which the read above left unread.
    in.Seek(30);
    const std::uint32_t compression = in.U32();
    const bool fields = compression == BmpBitFields || compression == BmpAlphaBitFields;
    if (compression != BmpUncompressed && compression != BmpRle8 && compression != BmpRle4 &&
        !fields) {
        return BitmapCompressedErrorText;
    }
    // Other compressions have been refused by now, so the last branch stands for uncompressed
    // pixels alone. RLE8 with 4 bits fails here, while 16 bits pass both uncompressed and with bit
    // fields.
    const bool fits =
        compression == BmpRle8   ? bits == 8
        : compression == BmpRle4 ? bits == 4
        : fields                 ? bits == 16 || bits == 32
                 : bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    return fits ? nullptr : BitmapBppErrorText;
}

} // namespace

Checked IsWindowsBMP(std::span<const std::uint8_t> file) {
    // Must come before the call of first(), which requires that the span holds at least that many
    // bytes.
    if (file.size() < BMPHeadersSize) {
        return InputFault{};
    }
    if (const char* fault =
            BmpHeaderFault(file.first(BMPHeadersSize), static_cast<std::int64_t>(file.size()))) {
        return InputFault{fault};
    }
    return Passed{};
}

} // namespace quorvel
