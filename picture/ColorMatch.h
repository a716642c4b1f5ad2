// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Nearest-colour search in the game palette, as the BMP import does it.

#include "formats/bmp/ColorTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quorvel {

// The index of the nearest entry of `palette`: every component is halved (0..127) first, the
// distance is the sum of the squared differences (unsigned 16-bit), the first entry with the
// smallest distance wins, and 255 is the answer when none is nearer than 32,768. Only the first
// `entries` entries take part. One plain search; PaletteMatcher gives the same answers many times
// faster.
std::uint8_t NearestPaletteIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                 const ColorTable& palette, std::size_t entries = 256);

// NearestPaletteIndex against one palette for many colours. Each halved colour (2^21 of them) is
// searched at most once, and its answer kept in a table of one byte a colour, indexed by the
// halved colour itself: an answer already kept is one look-up. The table's pages are taken from
// the system, zero, only where a picture's colours fall, so one matcher costs a single picture
// little and serves every picture mapped into its palette. A search looks only at the entries
// that can be nearest anywhere in the colour's cell of the colour cube (8 x 8 x 8 cells).
//
// Only the first `candidates` entries take part (all 256 by default): the others never win, as if
// they were farther than 32,768, so the answer is still 255 when no candidate is near enough. A
// rule that reserves the last entries for special pixels maps the other pixels with a matcher
// limited to the entries before them.
class PaletteMatcher {
public:
    explicit PaletteMatcher(const ColorTable& palette, std::size_t candidates = 256);

    // Inline: a call that was not inlined cost as much as the look-up itself.
    std::uint8_t Nearest(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        const std::uint32_t key = std::uint32_t{red} >> 1u << 14u |
                                  std::uint32_t{green} >> 1u << 7u | std::uint32_t{blue} >> 1u;
        const std::uint8_t kept = kept_.get()[key];
        return kept != 0 ? static_cast<std::uint8_t>(kept - 1) : Resolve(key);
    }

    // The nearest entry of every pixel, into `indices` (as many as `pixels`): the answers of a
    // whole row, which the processor looks up many at a time.
    void NearestRow(std::span<const RgbQuad> pixels, std::uint8_t* indices);

private:
    // Sixteen 16-bit lanes, computed side by side.
    using Lanes16 = std::uint16_t __attribute__((vector_size(32)));
    struct Block {
        Lanes16 red;
        Lanes16 green;
        Lanes16 blue;
        Lanes16 index;
        Lanes16 excluded;
    };
    // The candidates that can be nearest to some colour of one cell of the halved colour cube
    // (16 values a side, 8 x 8 x 8 cells), in the palette's order, in blocks of 16 lanes; the
    // padding lanes are `excluded` and never win. Made when a colour of the cell is first
    // searched.
    struct Cell {
        std::vector<Block> blocks;
        bool made = false;
    };
    struct PagesRelease {
        void operator()(std::uint8_t* table) const;
    };

    void MakeCell(Cell& cell, std::uint32_t halvedKey) const;
    // The answer of a colour whose kept byte is 0: its answer is 255 (known by its bit), or it
    // has not been searched yet; then it is searched and its answer kept.
    std::uint8_t Resolve(std::uint32_t halvedKey);
    static std::uint8_t Search(const Cell& cell, std::uint32_t halvedKey);

    // The halved red, green and blue of the candidates, each in the palette's order.
    std::array<std::array<std::int32_t, 256>, 3> halved_{};
    std::size_t count_ = 0;
    std::array<Cell, 512> cells_{};
    // For each halved colour, its answer plus one (modulo 256); 0 for a colour not searched yet
    // and for the answer 255, which a bit a colour behind the table tells apart.
    std::unique_ptr<std::uint8_t, PagesRelease> kept_;
};

} // namespace quorvel
