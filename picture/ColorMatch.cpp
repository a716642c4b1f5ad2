// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/ColorMatch.h"

#include <algorithm>
#include <limits>

namespace quorvel {

namespace {

// The side of a cell of the halved colour cube, and the lanes of a search.
constexpr std::int32_t CellSide = 16;
constexpr std::size_t Lanes = 16;
// A distance at or above this never wins; the answer is then 255.
constexpr std::uint32_t NoneNearer = 32768;

std::uint16_t SquaredDifference(std::uint8_t a, std::uint8_t b) {
    const std::uint16_t difference = a > b ? a - b : b - a;
    return static_cast<std::uint16_t>(difference * difference);
}

std::uint32_t HalvedKey(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return std::uint32_t{red} >> 1 << 14 | std::uint32_t{green} >> 1 << 7 |
           std::uint32_t{blue} >> 1;
}

} // namespace

std::uint8_t NearestPaletteIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                 const ColorTable& palette, std::size_t entries) {
    const std::uint8_t r = red >> 1;
    const std::uint8_t g = green >> 1;
    const std::uint8_t b = blue >> 1;
    std::uint16_t best = NoneNearer;
    std::uint8_t answer = 255;
    for (std::size_t j = 0; j < palette.size() && j < entries; ++j) {
        const RgbQuad& entry = palette[j];
        const auto distance = static_cast<std::uint16_t>(SquaredDifference(b, entry.blue >> 1) +
                                                         SquaredDifference(g, entry.green >> 1) +
                                                         SquaredDifference(r, entry.red >> 1));
        if (distance < best) {
            best = distance;
            answer = static_cast<std::uint8_t>(j);
        }
    }
    return answer;
}

PaletteMatcher::PaletteMatcher(const ColorTable& palette, std::size_t candidates)
    : count_(std::min(candidates, palette.size())) {
    for (std::size_t j = 0; j < count_; ++j) {
        halved_[j] = {palette[j].red >> 1, palette[j].green >> 1, palette[j].blue >> 1};
    }
}

// A candidate is kept for a cell when its least distance to the cell is at most the smallest of
// the candidates' greatest distances: any other is farther than that one from every colour of the
// cell. Kept at equality, since an equal distance of a lower entry wins.
void PaletteMatcher::MakeCell(Cell& cell, std::uint32_t halvedKey) const {
    const std::array<std::int32_t, 3> cellOf = {std::int32_t(halvedKey >> 18),
                                                std::int32_t(halvedKey >> 11 & 7),
                                                std::int32_t(halvedKey >> 4 & 7)};
    std::array<std::int32_t, 256> least{};
    std::int32_t bound = std::numeric_limits<std::int32_t>::max();
    for (std::size_t j = 0; j < count_; ++j) {
        std::int32_t near = 0;
        std::int32_t far = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const std::int32_t low = cellOf[c] * CellSide;
            const std::int32_t high = low + CellSide - 1;
            const std::int32_t v = halved_[j][c];
            const std::int32_t inside = v < low ? low - v : v > high ? v - high : 0;
            const std::int32_t farthest = std::max(v - low, high - v);
            near += inside * inside;
            far += farthest * farthest;
        }
        least[j] = near;
        bound = std::min(bound, far);
    }
    std::size_t kept = 0;
    for (std::size_t j = 0; j < count_; ++j) {
        if (least[j] > bound) {
            continue;
        }
        if (kept % Lanes == 0) {
            // Padding lanes have every distance bit set: never nearer than anything.
            cell.blocks.push_back(Block{{}, {}, {}, {}, ~Lanes16{}});
        }
        Block& block = cell.blocks.back();
        const std::size_t k = kept++ % Lanes;
        block.red[k] = static_cast<std::uint16_t>(halved_[j][0]);
        block.green[k] = static_cast<std::uint16_t>(halved_[j][1]);
        block.blue[k] = static_cast<std::uint16_t>(halved_[j][2]);
        block.index[k] = static_cast<std::uint16_t>(j);
        block.excluded[k] = 0;
    }
    cell.answers = std::make_unique<CellAnswers>();
}

// The cell's candidates are taken 16 at a time. Each lane keeps its smallest distance and the
// entry that first reached it (a later one only replaces it when strictly nearer, and the list
// is in the palette's order), then the lanes are compared: the smallest distance wins, and of
// equal ones the lower entry. That is the plain search's rule. A distance is at most
// 3 * 127^2 = 48,387: 16 bits hold it, and the differences, squared and added modulo 2^16, give
// it exactly.
[[gnu::target_clones("avx2", "default")]] std::uint8_t
PaletteMatcher::Search(const Cell& cell, std::uint32_t halvedKey) {
    const Lanes16 r = Lanes16{} + static_cast<std::uint16_t>(halvedKey >> 14);
    const Lanes16 g = Lanes16{} + static_cast<std::uint16_t>(halvedKey >> 7 & 0x7F);
    const Lanes16 b = Lanes16{} + static_cast<std::uint16_t>(halvedKey & 0x7F);
    Lanes16 laneBest = ~Lanes16{};
    Lanes16 laneEntry{};
    for (const Block& block : cell.blocks) {
        const Lanes16 dr = r - block.red;
        const Lanes16 dg = g - block.green;
        const Lanes16 db = b - block.blue;
        const Lanes16 distance = (dr * dr + dg * dg + db * db) | block.excluded;
        const auto nearer = distance < laneBest;
        laneBest = nearer ? distance : laneBest;
        laneEntry = nearer ? block.index : laneEntry;
    }
    // Distance * 256 + entry: the smallest key is the first entry of the smallest distance.
    std::uint32_t best = 0xFFFFFFFF;
    for (std::size_t k = 0; k < Lanes; ++k) {
        const std::uint32_t key = std::uint32_t{laneBest[k]} << 8 | laneEntry[k];
        best = key < best ? key : best;
    }
    return (best >> 8) < NoneNearer ? static_cast<std::uint8_t>(best) : std::uint8_t{255};
}

std::uint8_t PaletteMatcher::Search(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const std::uint32_t key = HalvedKey(red, green, blue);
    // The top 3 bits of each halved component choose the cell.
    Cell& cell = cells_[(key >> 18) << 6 | (key >> 11 & 7) << 3 | (key >> 4 & 7)];
    if (!cell.answers) {
        MakeCell(cell, key);
    }
    // The colour's place in its cell: the low 4 bits of each halved component.
    const std::uint32_t at = (key >> 14 & 0xF) << 8 | (key >> 7 & 0xF) << 4 | (key & 0xF);
    std::uint64_t& word = cell.answers->known[at / 64];
    const std::uint64_t bit = std::uint64_t{1} << (at % 64);
    if ((word & bit) == 0) {
        cell.answers->answer[at] = Search(cell, key);
        word |= bit;
    }
    return cell.answers->answer[at];
}

} // namespace quorvel
