#include "formats/bmp/BmpCheck.h"

#include "common/BinaryFile.h"
#include "common/LittleEndian.h"
#include "formats/bmp/BmpExport.h"

#include <vector>

namespace quorvel {

namespace {

// The first failing test's message, or nothing; `headers` holds the first 54 bytes.
const char* BmpHeaderFault(std::span<const std::uint8_t> headers, std::int64_t fileLength) {
    const std::int64_t sizeField = LoadU32(headers, 2);
    if (headers[0] != 'B' || headers[1] != 'M' ||
        (sizeField != fileLength && sizeField != fileLength / 2)) {
        return BitmapTypeSizeErrorText;
    }
    if (LoadU32(headers, 14) != DIBHeaderSize) {
        return BitmapOs2ErrorText;
    }
    if (LoadU32(headers, 30) != 0) {
        return BitmapCompressedErrorText;
    }
    const std::uint8_t bits = headers[28];
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) {
        return BitmapBppErrorText;
    }
    return nullptr;
}

bool Accept(std::span<const std::uint8_t> headers, std::int64_t fileLength,
            const BitmapMessageHook& report) {
    const char* fault = BmpHeaderFault(headers, fileLength);
    if (fault != nullptr && report) {
        report(BitmapErrorTitle, fault);
    }
    return fault == nullptr;
}

} // namespace

bool IsWindowsBMPFile(const std::string& path, const BitmapMessageHook& report) {
    std::vector<std::uint8_t> headers;
    std::int64_t length = 0;
    {
        // The message comes after the file is closed.
        BinaryFile file = BinaryFile::OpenRead(path);
        length = file.Size();
        if (length < std::int64_t{BMPHeadersSize}) {
            return false;
        }
        headers = file.Read(BMPHeadersSize);
    }
    return Accept(headers, length, report);
}

bool IsWindowsBMP(std::span<const std::uint8_t> file, const BitmapMessageHook& report) {
    if (file.size() < BMPHeadersSize) {
        return false;
    }
    return Accept(file.first(BMPHeadersSize), static_cast<std::int64_t>(file.size()), report);
}

} // namespace quorvel
