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

// NearestPaletteIndex against one palette for many colours: the palette is halved and sorted
// once, a search looks only at the entries that can still be nearer than the best so far, and
// each halved colour (2^21 of them) is searched at most once, its answer kept in a table filled
// on demand. One matcher serves every picture mapped into its palette.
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

    // A candidate, halved, with its index; `sortKey` is its component of the sorting channel.
    struct Candidate {
        std::int32_t sortKey;
        std::int32_t red;
        std::int32_t green;
        std::int32_t blue;
        std::uint32_t index;
    };
    // The candidates by the component of the channel in which they spread most, then by index.
    std::array<Candidate, 256> sorted_{};
    std::size_t count_ = 0;
    // 0 red, 1 green, 2 blue: the sorting channel.
    int channel_ = 0;
    // For each halved value v (and 128), the first sorted candidate whose component is v or more.
    std::array<std::uint16_t, 129> firstAtLeast_{};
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
