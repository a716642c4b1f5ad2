#include "common/ByteWriter.h"
#include "formats/pig/TextureBody.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace quorvel {

namespace {

// Appends the codes of one picture row; false when they pass 255 bytes with the end-of-row code.
bool AppendCodedRow(const Dib& dib, std::int32_t y, std::vector<std::uint8_t>& out) {
    const std::size_t rowStart = out.size();
    const std::int32_t width = dib.Header.Width;
    std::int32_t x = 0;
    while (x < width) {
        const std::uint8_t value = dib.PixelAt(x, y);
        std::uint8_t run = 1;
        ++x;
        while (x < width && dib.PixelAt(x, y) == value && run < MaxRunLength) {
            ++run;
            ++x;
        }
        // A lone index of 0xE0 or above would read as a run code: it goes out as a run of 1.
        if (run == 1 && value < RunCodeMask) {
            out.push_back(value);
        } else {
            out.push_back(static_cast<std::uint8_t>(RunCodeMask | run));
            out.push_back(value);
        }
    }
    out.push_back(EndOfRowCode);
    return out.size() - rowStart <= MaxCodedRowBytes;
}

// Size word, row table, coded rows; nothing when a row is too long.
std::optional<std::vector<std::uint8_t>> CompressedBody(const Dib& dib) {
    const std::int32_t height = dib.Header.Height;
    std::vector<std::uint8_t> body(4 + static_cast<std::size_t>(height), 0);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::size_t rowStart = body.size();
        if (!AppendCodedRow(dib, y, body)) {
            return std::nullopt;
        }
        body[4 + static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(body.size() - rowStart);
    }
    const std::vector<std::uint8_t> sizeWord = I32Bytes(static_cast<std::int32_t>(body.size()));
    std::copy(sizeWord.begin(), sizeWord.end(), body.begin());
    return body;
}

std::vector<std::uint8_t> PlainBody(const Dib& dib) {
    const std::int32_t width = dib.Header.Width;
    const std::int32_t height = dib.Header.Height;
    std::vector<std::uint8_t> body;
    body.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y) {
        const auto row =
            dib.Pixels.begin() + static_cast<std::ptrdiff_t>(DIBPixelOffset(dib.Header, 0, y));
        body.insert(body.end(), row, row + width);
    }
    return body;
}

} // namespace

EncodedTexture EncodeTextureBody(const Dib& dib) {
    if (dib.Header.Width < 0 || dib.Header.Height < 0 || dib.Header.BitCount != 8 ||
        dib.Pixels.size() <
            std::size_t{DIBRowBytes(static_cast<std::uint32_t>(dib.Header.Width) * 8)} *
                static_cast<std::size_t>(dib.Header.Height)) {
        throw std::invalid_argument("EncodeTextureBody: not an 8-bit bottom-up DIB");
    }
    EncodedTexture result;
    result.Body = PlainBody(dib);
    result.Transparent =
        std::find(result.Body.begin(), result.Body.end(), TransparentIndex) != result.Body.end();
    result.SeeThrough =
        std::find(result.Body.begin(), result.Body.end(), SeeThroughIndex) != result.Body.end();
    std::optional<std::vector<std::uint8_t>> compressed = CompressedBody(dib);
    if (compressed && compressed->size() < result.Body.size()) {
        result.Body = std::move(*compressed);
        result.Compressed = true;
    }
    return result;
}

} // namespace quorvel
