// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ByteReader.h"
#include "formats/pig/BodyLayout.h"
#include "formats/pig/TextureBody.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quorvel {

namespace {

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
        const std::uint8_t* const codes = codes_.data();
        const std::size_t end = codes_.size();
        std::size_t column = 0; // the next column to write
        while (column < width_) {
            if (next_ >= end) {
                return false;
            }
            // A stretch of codes below 0xE0 is that many pixels, copied as they are.
            std::size_t single = 0;
            const std::size_t room = std::min<std::size_t>(width_ - column, end - next_);
            while (single < room && (codes[next_ + single] & RunCodeMask) != RunCodeMask) {
                ++single;
            }
            if (single > 0) {
                std::memcpy(row + column, codes + next_, single);
                column += single;
                next_ += single;
                continue;
            }
            if (next_ + 1 >= end) {
                return false;
            }
            const std::size_t length = codes[next_] & RunLengthMask;
            const std::size_t fits = std::min<std::size_t>(length, width_ - column);
            std::memset(row + column, codes[next_ + 1], fits);
            column += fits;
            if (fits < length) {
                return false;
            }
            next_ += 2;
        }
        // The end-of-row code, whatever its value.
        next_ += 1;
        return true;
    }

private:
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
