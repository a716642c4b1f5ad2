// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Nearest-colour search in the game palette, as the BMP import does it.

#include "formats/bmp/ColorTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvel {

// The index of the nearest entry of `palette`: every component is halved (0..127) first, the
// distance is the sum of the squared differences (unsigned 16-bit), the first entry with the
// smallest distance wins, and 255 is the answer when none is nearer than 32,768. Only the first
// `entries` entries take part. One plain search; PaletteMatcher gives the same answers many times
// faster.
std::uint8_t NearestPaletteIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                 const ColorTable& palette, std::size_t entries = 256);

// NearestPaletteIndex against one palette for many colours: the palette is halved once, a search
// looks only at the entries that can be nearest anywhere in the colour's cell of the colour cube,
// and each halved colour (2^21 of them) is searched at most once, its answer kept in a table
// filled on demand. One matcher serves every picture mapped into its palette.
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
    // The candidates that can be nearest to some colour of one cell of the halved colour cube
    // (16 values a side, 8 x 8 x 8 cells), in the palette's order, as 16-bit lanes in blocks of
    // 16; the padding lanes are `excluded` and never win. Made when a colour of the cell is
    // first searched.
    // Sixteen 16-bit lanes, computed side by side.
    using Lanes16 = std::uint16_t __attribute__((vector_size(32)));
    struct Block {
        Lanes16 red;
        Lanes16 green;
        Lanes16 blue;
        Lanes16 index;
        Lanes16 excluded;
    };
    struct Cell {
        bool made = false;
        std::vector<Block> blocks;
    };

    const Cell& CellOf(std::uint32_t halvedKey);
    static std::uint8_t Search(const Cell& cell, std::uint32_t halvedKey);

    // The halved candidates.
    std::array<std::array<std::int32_t, 3>, 256> halved_{};
    std::size_t count_ = 0;
    std::array<Cell, 512> cells_{};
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
