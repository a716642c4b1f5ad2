// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds texture patch images for the tests byte by byte, apart from the product's writer, so that
// a test can give a patch any count, version, number or offset: the 18-byte headers from fields,
// the bodies back to back in entry order unless an entry has an offset of its own.

#include "testkit/AppendBytes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::testing {

// One entry, its fields set one by one: PogBitmap(12).Size(64, 64).Flags(8).Body(...).
struct PogBitmap {
    std::uint16_t number = 1;
    std::string name; // up to 8 bytes, NULs and digits after one included
    std::uint8_t frame = 0;
    std::uint16_t width = 0;  // up to 4095: the low 8 bits and the size extension
    std::uint16_t height = 0; // likewise
    std::uint8_t flags = 0;
    std::uint8_t averageColor = 0;
    std::vector<std::uint8_t> body;
    std::optional<std::int32_t> offset; // else packed

    explicit PogBitmap(std::uint16_t bitmapNumber) : number(bitmapNumber) {}
    PogBitmap& Name(std::string text) {
        name = std::move(text);
        return *this;
    }
    PogBitmap& Frame(std::uint8_t value) {
        frame = value;
        return *this;
    }
    PogBitmap& Size(std::uint16_t w, std::uint16_t h) {
        width = w;
        height = h;
        return *this;
    }
    PogBitmap& Flags(std::uint8_t value) {
        flags = value;
        return *this;
    }
    PogBitmap& AverageColor(std::uint8_t value) {
        averageColor = value;
        return *this;
    }
    PogBitmap& Body(std::vector<std::uint8_t> bytes) {
        body = std::move(bytes);
        return *this;
    }
    PogBitmap& Offset(std::int32_t value) {
        offset = value;
        return *this;
    }
};

// The 18 header bytes of a later-game bitmap: name, frame byte, width and height low bytes, the
// size extension (width's high bits in 0-3, height's in 4-7), flags, average colour, offset.
inline std::vector<std::uint8_t> LaterBitmapHeaderBytes(const PogBitmap& bitmap,
                                                        std::int32_t offset) {
    std::vector<std::uint8_t> out(8, 0);
    std::copy(bitmap.name.begin(),
              bitmap.name.begin() + std::ptrdiff_t(std::min<std::size_t>(8, bitmap.name.size())),
              out.begin());
    out.push_back(bitmap.frame);
    out.push_back(static_cast<std::uint8_t>(bitmap.width & 0xFF));
    out.push_back(static_cast<std::uint8_t>(bitmap.height & 0xFF));
    out.push_back(static_cast<std::uint8_t>((bitmap.width >> 8) | ((bitmap.height >> 8) << 4)));
    out.push_back(bitmap.flags);
    out.push_back(bitmap.averageColor);
    AppendI32(out, offset);
    return out;
}

class PogBuilder {
public:
    PogBuilder& Bitmap(PogBitmap bitmap) {
        bitmaps_.push_back(std::move(bitmap));
        return *this;
    }
    PogBuilder& Version(std::int32_t version) {
        version_ = version;
        return *this;
    }
    // A count other than the entries given.
    PogBuilder& Count(std::int32_t count) {
        count_ = count;
        return *this;
    }

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out;
        AppendTag(out, "DPOG");
        AppendI32(out, version_);
        AppendI32(out, count_.value_or(static_cast<std::int32_t>(bitmaps_.size())));
        for (const PogBitmap& bitmap : bitmaps_) {
            AppendU16(out, bitmap.number);
        }
        std::int32_t packed = 0;
        for (const PogBitmap& bitmap : bitmaps_) {
            const auto header = LaterBitmapHeaderBytes(bitmap, bitmap.offset.value_or(packed));
            out.insert(out.end(), header.begin(), header.end());
            packed += static_cast<std::int32_t>(bitmap.body.size());
        }
        for (const PogBitmap& bitmap : bitmaps_) {
            out.insert(out.end(), bitmap.body.begin(), bitmap.body.end());
        }
        return out;
    }

private:
    std::vector<PogBitmap> bitmaps_;
    std::int32_t version_ = 1;
    std::optional<std::int32_t> count_;
};

} // namespace quorvel::testing
