// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PNG files put together chunk by chunk, for the inputs no picture editor writes: a header that
// declares more than the file holds, a file cut short, a huge picture of one colour that deflates
// to almost nothing.

#include "testkit/AppendBytes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>
#include <zlib.h>

namespace quorvel::testing {

inline void AppendU32BigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.insert(out.end(),
               {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

// One chunk: its length, its four-letter type, the data and the CRC of type and data.
inline void AppendPngChunk(std::vector<std::uint8_t>& out, std::string_view type,
                           std::span<const std::uint8_t> data) {
    AppendU32BigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const auto crc = ::crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    AppendU32BigEndian(out, static_cast<std::uint32_t>(crc));
}

// A PNG file of 8-bit grey (colour type 0) or RGBA (6) rows, without interlacing: the signature,
// the header, and the rows (each after its filter byte 0) deflated into one data chunk; `row`
// fills row y. With `rowsInFile` only the first rows are there (the data ends early); with
// `truncateAt` the file is cut after that many bytes.
struct PngFile {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint8_t colorType = 0;
    std::function<void(std::uint32_t y, std::span<std::uint8_t> row)> row = [](auto, auto) {};
    std::uint32_t rowsInFile = UINT32_MAX; // the rows deflated, at most `height`
    std::size_t truncateAt = 0;            // 0: the whole file

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::vector<std::uint8_t> header;
        AppendU32BigEndian(header, width);
        AppendU32BigEndian(header, height);
        header.insert(header.end(), {8, colorType, 0, 0, 0});
        AppendPngChunk(out, "IHDR", header);
        AppendPngChunk(out, "IDAT", DeflatedRows());
        AppendPngChunk(out, "IEND", {});
        if (truncateAt > 0 && truncateAt < out.size()) {
            out.resize(truncateAt);
        }
        return out;
    }

private:
    std::vector<std::uint8_t> DeflatedRows() const {
        z_stream z{};
        if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) {
            throw std::runtime_error("PngFile: deflateInit failed");
        }
        const std::size_t channels = colorType == 6 ? 4 : 1;
        std::vector<std::uint8_t> line(1 + width * channels);
        std::vector<std::uint8_t> out;
        std::array<std::uint8_t, 1 << 16> piece{};
        const auto pump = [&](int flush) {
            do {
                z.next_out = piece.data();
                z.avail_out = static_cast<uInt>(piece.size());
                deflate(&z, flush);
                out.insert(out.end(), piece.data(), z.next_out);
            } while (z.avail_out == 0);
        };
        for (std::uint32_t y = 0; y < std::min(height, rowsInFile); ++y) {
            line[0] = 0;
            std::fill(line.begin() + 1, line.end(), 0);
            row(y, std::span(line).subspan(1));
            z.next_in = line.data();
            z.avail_in = static_cast<uInt>(line.size());
            pump(Z_NO_FLUSH);
        }
        pump(Z_FINISH);
        deflateEnd(&z);
        return out;
    }
};

} // namespace quorvel::testing
