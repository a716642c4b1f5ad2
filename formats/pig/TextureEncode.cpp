// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ByteWriter.h"
#include "formats/pig/BodyLayout.h"
#include "formats/pig/TextureBody.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace quorvel {

namespace {

// Appends the codes of one picture row; returns their count with the end-of-row code.
std::size_t AppendCodedRow(const std::uint8_t* row, std::int32_t width,
                           std::vector<std::uint8_t>& out) {
    const std::size_t rowStart = out.size();
    std::int32_t x = 0;
    while (x < width) {
        const std::uint8_t value = row[x];
        std::uint8_t run = 1;
        ++x;
        while (x < width && row[x] == value && run < MaxRunLength) {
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
    return out.size() - rowStart;
}

const std::uint8_t* PictureRow(const Dib& dib, std::int32_t y) {
    return dib.Pixels.data() + DIBPixelOffset(dib.Header, 0, y);
}

// Why a compressed body was not made.
enum class NotCompressed { NotSmaller, RowTooLong };

// Size word, row table, coded rows; nothing when a row is too long for a narrow table or when the
// body grows to `plainSize` bytes, as the plain body is kept then.
struct CompressedAttempt {
    std::optional<std::vector<std::uint8_t>> body;
    NotCompressed why = NotCompressed::NotSmaller;
};

CompressedAttempt CompressedBody(const Dib& dib, std::size_t plainSize, RowTable table) {
    const std::int32_t height = dib.Header.Height;
    const auto rows = static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> body(4 + RowTableBytes(table, rows), 0);
    if (body.size() >= plainSize) {
        return {};
    }
    body.reserve(plainSize);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::size_t rowBytes = AppendCodedRow(PictureRow(dib, y), dib.Header.Width, body);
        if (table == RowTable::Narrow && rowBytes > MaxCodedRowBytes) {
            return {std::nullopt, NotCompressed::RowTooLong};
        }
        if (body.size() >= plainSize) {
            return {};
        }
        const std::size_t entry = 4 + RowTableBytes(table, static_cast<std::uint32_t>(y));
        body[entry] = static_cast<std::uint8_t>(rowBytes);
        if (table == RowTable::Wide) {
            // A row is at most 2 x 4095 + 1 bytes: its size fits 16 bits.
            body[entry + 1] = static_cast<std::uint8_t>(rowBytes >> 8);
        }
    }
    const std::vector<std::uint8_t> sizeWord = I32Bytes(static_cast<std::int32_t>(body.size()));
    std::copy(sizeWord.begin(), sizeWord.end(), body.begin());
    return {std::move(body)};
}

std::vector<std::uint8_t> PlainBody(const Dib& dib, std::size_t plainSize) {
    const auto width = static_cast<std::size_t>(dib.Header.Width);
    std::vector<std::uint8_t> body(plainSize);
    for (std::int32_t y = 0; y < dib.Header.Height && width > 0; ++y) {
        std::memcpy(body.data() + static_cast<std::size_t>(y) * width, PictureRow(dib, y), width);
    }
    return body;
}

bool PictureHolds(const Dib& dib, std::uint8_t index) {
    const auto width = static_cast<std::size_t>(dib.Header.Width);
    for (std::int32_t y = 0; y < dib.Header.Height; ++y) {
        if (width > 0 && std::memchr(PictureRow(dib, y), index, width) != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace

EncodedTexture EncodeTextureBody(const Dib& dib, RowSizes sizes) {
    if (dib.Header.Width < 0 || dib.Header.Height < 0 || dib.Header.BitCount != 8 ||
        dib.Pixels.size() <
            std::size_t{DIBRowBytes(static_cast<std::uint32_t>(dib.Header.Width) * 8)} *
                static_cast<std::size_t>(dib.Header.Height)) {
        throw std::invalid_argument("EncodeTextureBody: not an 8-bit bottom-up DIB");
    }
    EncodedTexture result;
    result.Transparent = PictureHolds(dib, TransparentIndex);
    result.SeeThrough = PictureHolds(dib, SeeThroughIndex);
    // Only the layout that is kept is built whole: the compressed one stops as soon as it is no
    // smaller than the plain one would be.
    const std::size_t plainSize =
        static_cast<std::size_t>(dib.Header.Width) * static_cast<std::size_t>(dib.Header.Height);
    CompressedAttempt compressed = CompressedBody(dib, plainSize, RowTable::Narrow);
    if (!compressed.body && compressed.why == NotCompressed::RowTooLong &&
        sizes == RowSizes::WideAllowed) {
        compressed = CompressedBody(dib, plainSize, RowTable::Wide);
        result.WideRowSizes = compressed.body.has_value();
    }
    if (compressed.body) {
        result.Body = std::move(*compressed.body);
        result.Compressed = true;
    } else {
        result.Body = PlainBody(dib, plainSize);
    }
    return result;
}

} // namespace quorvel
