// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ByteReader.h"
#include "formats/pig/BodyLayout.h"
#include "formats/pig/TextureBody.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace quorvel {

namespace {

// Far from the row's right edge and with eight codes left, the codes are looked at eight at a
// time, and pixels stored eight (single pixels) or 32 (a run) at a time.
constexpr std::size_t WideStore = 32; // a run's 31 pixels and one more

// Where a row's decoding stands. Held in locals, not in the reader: every pixel stored through a
// byte pointer could otherwise change them, and they would be read again after each store.
struct RowCursor {
    std::size_t next;       // the next code
    std::size_t column = 0; // the next column to write
    std::size_t reach = 0;  // the end of the bytes stored in the row so far
};

// The wide step: bytes stored past what the codes give lie inside the row, to the right; the
// codes after them write over them, or at a fault they are unset again. True when it took codes;
// false where the next code is a run without its value.
bool TakeEightCodes(std::span<const std::uint8_t> codes, std::uint8_t* row, RowCursor& at) {
    if constexpr (std::endian::native != std::endian::little) {
        return false;
    }
    const std::uint8_t* const from = codes.data() + at.next;
    std::uint64_t eight = 0;
    std::memcpy(&eight, from, sizeof eight);
    // The top bit of each byte that has its top three bits set, the mark of a run code.
    const std::uint64_t runCodes = eight & eight << 1 & eight << 2 & 0x8080808080808080u;
    const auto single = static_cast<std::size_t>(std::countr_zero(runCodes) / 8);
    if (single > 0) {
        std::memcpy(row + at.column, from, sizeof eight);
        at.reach = std::max(at.reach, at.column + sizeof eight);
        at.column += single;
        at.next += single;
        return true;
    }
    if (at.next + 1 >= codes.size()) {
        return false;
    }
    const std::uint64_t value = from[1] * std::uint64_t{0x0101010101010101u};
    for (std::size_t stored = 0; stored < WideStore; stored += sizeof value) {
        std::memcpy(row + at.column + stored, &value, sizeof value);
    }
    at.reach = std::max(at.reach, at.column + WideStore);
    at.column += from[0] & RunLengthMask;
    at.next += 2;
    return true;
}

// Walks the coded rows strictly one after the other; the row table is not consulted.
class CodedRowReader {
public:
    CodedRowReader(std::span<const std::uint8_t> codes, std::uint16_t width, std::size_t stride,
                   std::span<std::uint8_t> dibPixels, std::uint16_t height)
        : codes_(codes), width_(width), stride_(stride), pixels_(dibPixels), height_(height) {}

    // False at the first fault: a run past the right edge, or codes that end inside a row. The
    // pixels before the fault are written: a stretch of single pixels up to it, a run as far as
    // the right edge.
    bool DecodeRow(std::uint16_t y) {
        std::uint8_t* const row = pixels_.data() + stride_ * (height_ - 1u - y);
        RowCursor at{next_};
        const bool complete = TakeRow(row, at);
        next_ = at.next;
        // The bytes stored ahead of a fault were never pixels: they are unset again.
        if (!complete && at.reach > at.column) {
            std::memset(row + at.column, UnsetPixelIndex, at.reach - at.column);
        }
        return complete;
    }

private:
    // DecodeRow up to a fault, where `at` then stands.
    bool TakeRow(std::uint8_t* row, RowCursor& at) const {
        const std::span<const std::uint8_t> codes = codes_;
        const std::size_t width = width_;
        const std::size_t end = codes.size();
        while (at.column < width) {
            if (at.next >= end) {
                return false;
            }
            if (at.column + WideStore <= width && at.next + 8 <= end &&
                TakeEightCodes(codes, row, at)) {
                continue;
            }
            // A stretch of codes below 0xE0 is that many pixels, copied as they are.
            std::size_t single = 0;
            const std::size_t room = std::min(width - at.column, end - at.next);
            while (single < room && (codes[at.next + single] & RunCodeMask) != RunCodeMask) {
                ++single;
            }
            if (single > 0) {
                std::memcpy(row + at.column, codes.data() + at.next, single);
                at.column += single;
                at.next += single;
                continue;
            }
            if (at.next + 1 >= end) {
                return false;
            }
            const std::size_t length = codes[at.next] & RunLengthMask;
            const std::size_t fits = std::min(length, width - at.column);
            std::memset(row + at.column, codes[at.next + 1], fits);
            at.column += fits;
            if (fits < length) {
                return false;
            }
            at.next += 2;
        }
        // The end-of-row code, whatever its value.
        at.next += 1;
        return true;
    }

    std::span<const std::uint8_t> codes_;
    std::uint16_t width_;
    std::size_t stride_;
    std::span<std::uint8_t> pixels_;
    std::uint16_t height_;
    std::size_t next_ = 0;
};

bool DecodeCompressed(std::span<const std::uint8_t> body, std::uint16_t width, std::uint16_t height,
                      std::size_t stride, std::span<std::uint8_t> dibPixels, bool wideRowSizes) {
    if (body.size() < 4) {
        return false;
    }
    const std::int64_t sizeWord = ByteReader(body).I32();
    const RowTable table = wideRowSizes ? RowTable::Wide : RowTableOf(body, height);
    const std::size_t tableBytes = RowTableBytes(table, height);
    const std::size_t rowsStart = std::min<std::size_t>(4 + tableBytes, body.size());
    // A size word that claims more than the body holds, or less than its row table, lies.
    const bool sizeFits = sizeWord >= static_cast<std::int64_t>(4 + tableBytes) &&
                          sizeWord <= static_cast<std::int64_t>(body.size());
    const std::size_t rowsEnd = sizeFits ? static_cast<std::size_t>(sizeWord) : body.size();
    CodedRowReader reader(body.subspan(rowsStart, std::max(rowsEnd, rowsStart) - rowsStart), width,
                          stride, dibPixels, height);
    for (std::uint16_t y = 0; y < height; ++y) {
        if (!reader.DecodeRow(y)) {
            return false;
        }
    }
    return sizeFits;
}

bool DecodePlain(std::span<const std::uint8_t> body, std::uint16_t width, std::uint16_t height,
                 std::size_t stride, std::span<std::uint8_t> dibPixels) {
    for (std::uint16_t y = 0; y < height; ++y) {
        const std::size_t start = std::size_t{y} * width;
        if (start >= body.size()) {
            return false;
        }
        const std::size_t count = std::min<std::size_t>(width, body.size() - start);
        std::copy_n(body.begin() + static_cast<std::ptrdiff_t>(start), count,
                    dibPixels.begin() + static_cast<std::ptrdiff_t>(stride * (height - 1u - y)));
        if (count < width) {
            return false;
        }
    }
    return true;
}

} // namespace

Checked DecodeTextureBody(std::span<const std::uint8_t> body, std::uint16_t width,
                          std::uint16_t height, bool compressed, std::span<std::uint8_t> dibPixels,
                          bool wideRowSizes) {
    const std::size_t stride = DIBRowBytes(std::uint32_t{width} * 8);
    if (dibPixels.size() < stride * height) {
        throw std::invalid_argument("DecodeTextureBody: pixel array too small");
    }
    if (width == 0 || height == 0) {
        return Passed{};
    }
    const bool complete =
        compressed ? DecodeCompressed(body, width, height, stride, dibPixels, wideRowSizes)
                   : DecodePlain(body, width, height, stride, dibPixels);
    if (!complete) {
        return InputFault{compressed ? CompressedBitmapErrorText : ShortBitmapErrorText};
    }
    return Passed{};
}

Decoded<Dib> BuildTextureDIB(std::span<const std::uint8_t> body, std::uint16_t width,
                             std::uint16_t height, bool compressed, const ColorTable& colors,
                             bool wideRowSizes) {
    Decoded<Dib> decoded;
    Dib& dib = decoded.Value;
    FillDIBHeader(dib.Header, width, height, 8);
    dib.Colors = colors;
    dib.Pixels.assign(dib.Header.SizeImage, UnsetPixelIndex);
    const Checked complete =
        DecodeTextureBody(body, width, height, compressed, dib.Pixels, wideRowSizes);
    if (const InputFault* fault = complete.Fault()) {
        decoded.Fault = *fault;
    }
    return decoded;
}

} // namespace quorvel
