// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Nearest-colour search in the game palette, as the BMP import does it.

#include "formats/bmp/ColorTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace quorvel {

// The index of the nearest entry of `palette`: every component is halved (0..127) first, the
// distance is the sum of the squared differences (unsigned 16-bit), the first entry with the
// smallest distance wins, and 255 is the answer when none is nearer than 32,768. Only the first
// `entries` entries take part. One plain search; PaletteMatcher gives the same answers many times
// faster.
std::uint8_t NearestPaletteIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                 const ColorTable& palette, std::size_t entries = 256);

// NearestPaletteIndex against one palette for many colours: the palette is halved once, the 256
// distances are computed side by side, and each halved colour (2^21 of them) is searched at most
// once, its answer kept in a table filled on demand.
//
// Only the first `candidates` entries take part (all 256 by default): the others never win, as if
// they were farther than 32,768, so the answer is still 255 when no candidate is near enough. A
// rule that reserves the last entries for special pixels maps the other pixels with a matcher
// limited to the entries before them.
class PaletteMatcher {
public:
    explicit PaletteMatcher(const ColorTable& palette, std::size_t candidates = 256);

    std::uint8_t Nearest(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

private:
    std::uint8_t Search(std::uint32_t halvedKey) const;

    // The halved components as 16-bit lanes; an entry that does not take part has its distance
    // forced to the top by `excluded_`.
    alignas(32) std::array<std::int16_t, 256> red_{};
    alignas(32) std::array<std::int16_t, 256> green_{};
    alignas(32) std::array<std::int16_t, 256> blue_{};
    alignas(32) std::array<std::uint16_t, 256> excluded_{};
    // The answer for each halved colour, valid where its bit in `known_` is set. Zeroed memory
    // from the system, taken on the first call: a mapping of a few colours touches few of its
    // pages (2 MB and 256 kB in all).
    struct FreeMemory {
        void operator()(void* memory) const;
    };
    std::unique_ptr<std::uint8_t[], FreeMemory> answers_;
    std::unique_ptr<std::uint64_t[], FreeMemory> known_;
};

} // namespace quorvel
