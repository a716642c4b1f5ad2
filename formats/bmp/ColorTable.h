// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour table that travels with every 8-bit picture: 256 entries of blue, green, red and a
// zero byte, in the order a BMP file stores them.

#include <array>
#include <cstdint>

namespace quorvel {

struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;

    friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

using ColorTable = std::array<RgbQuad, 256>;

} // namespace quorvel
