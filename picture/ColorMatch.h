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
// and each halved colour (2^21 of them) is searched at most once, its answer kept with its cell.
// Only the cells a picture's colours fall in are made (4.6 kB each, 512 in all), so one matcher
// costs a single picture little and serves every picture mapped into its palette.
//
// Only the first `candidates` entries take part (all 256 by default): the others never win, as if
// they were farther than 32,768, so the answer is still 255 when no candidate is near enough. A
// rule that reserves the last entries for special pixels maps the other pixels with a matcher
// limited to the entries before them.
class PaletteMatcher {
public:
    explicit PaletteMatcher(const ColorTable& palette, std::size_t candidates = 256);

    // Inline for the answers already kept, which are most colours of a picture: a call that
    // was not inlined cost as much as the look-up itself.
    std::uint8_t Nearest(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        // The halved components' top 3 bits choose the cell, their low 4 the place in it.
        const unsigned r = red >> 1u;
        const unsigned g = green >> 1u;
        const unsigned b = blue >> 1u;
        const Cell& cell = cells_[(r >> 4u) << 6u | (g >> 4u) << 3u | b >> 4u];
        const unsigned at = (r & 0xFu) << 8u | (g & 0xFu) << 4u | (b & 0xFu);
        if (cell.answers && (cell.answers->known[at / 64u] >> (at % 64u) & 1u) != 0) {
            return cell.answers->answer[at];
        }
        return Search(red, green, blue);
    }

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
    // The answers of a cell's 4,096 halved colours, each valid where its bit in `known` is set.
    struct CellAnswers {
        std::array<std::uint8_t, 4096> answer;
        std::array<std::uint64_t, 64> known;
    };
    // The candidates that can be nearest to some colour of one cell of the halved colour cube
    // (16 values a side, 8 x 8 x 8 cells), in the palette's order, in blocks of 16 lanes; the
    // padding lanes are `excluded` and never win. Made when a colour of the cell is first
    // searched.
    struct Cell {
        std::vector<Block> blocks;
        std::unique_ptr<CellAnswers> answers; // set once the cell is made
    };
    void MakeCell(Cell& cell, std::uint32_t halvedKey) const;
    // Nearest of a colour whose answer is not kept yet: makes its cell if need be, searches it
    // and keeps the answer.
    std::uint8_t Search(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    static std::uint8_t Search(const Cell& cell, std::uint32_t halvedKey);

    // The halved candidates.
    std::array<std::array<std::int32_t, 3>, 256> halved_{};
    std::size_t count_ = 0;
    std::array<Cell, 512> cells_{};
};

} // namespace quorvel
