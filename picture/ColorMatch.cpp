// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/ColorMatch.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <sys/mman.h>

namespace quorvel {

namespace {

// The side of a cell of the halved colour cube, and the lanes of a search.
constexpr std::int32_t CellSide = 16;
constexpr std::size_t Lanes = 16;
// A distance at or above this never wins; the answer is then 255.
constexpr std::uint32_t NoneNearer = 32768;
// The halved component given to the entries that take no part: far from every cell, its squared
// distances still in range.
constexpr std::int32_t OutsideTheCube = 4096;
// The halved colours, and the bytes of the kept answers with the bits of the 255 answers.
constexpr std::size_t HalvedColours = std::size_t{1} << 21;
constexpr std::size_t TableBytes = HalvedColours + HalvedColours / 8;

std::uint16_t SquaredDifference(std::uint8_t a, std::uint8_t b) {
    const std::uint16_t difference = a > b ? a - b : b - a;
    return static_cast<std::uint16_t>(difference * difference);
}

// The table's zero pages from the system, taken only where they are written (a cleared allocation
// of this size may come from the heap and be cleared byte by byte). The answers' 2 MB start on a
// 2 MB boundary and are offered to the system as one large page: taking a page costs some
// microseconds, and a photo's colours touch some hundreds of small pages. Where large pages are
// not offered, small ones serve.
std::uint8_t* ZeroPages() {
    constexpr std::size_t LargePage = std::size_t{2} << 20;
    const std::size_t reserved = TableBytes + LargePage;
    void* pages =
        ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        throw std::bad_alloc();
    }
    auto* const start = static_cast<std::uint8_t*>(pages);
    const std::size_t skipped =
        (LargePage - reinterpret_cast<std::uintptr_t>(start) % LargePage) % LargePage;
    if (skipped != 0) {
        ::munmap(start, skipped);
    }
    ::munmap(start + skipped + TableBytes, reserved - skipped - TableBytes);
    ::madvise(start + skipped, LargePage, MADV_HUGEPAGE);
    return start + skipped;
}

std::uint64_t* Is255Bits(std::uint8_t* table) {
    return reinterpret_cast<std::uint64_t*>(table + HalvedColours);
}

// Eight 32-bit lanes: the pixels of a row, eight at a time.
using Lanes32 = std::uint32_t __attribute__((vector_size(32)));

// The halved colours of `count` pixels: red's top 7 bits, green's, blue's. A pixel read as one
// little-endian word holds blue, green, red, reserved from its lowest byte up.
[[gnu::target_clones("avx2", "default")]] void HalvedKeys(const RgbQuad* pixels, std::size_t count,
                                                          std::uint32_t* keys) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        Lanes32 words;
        std::memcpy(&words, pixels + i, sizeof words);
        const Lanes32 halved =
            (words >> 1 & 0x7F) | (words >> 2 & 0x3F80) | (words >> 3 & 0x1FC000);
        std::memcpy(keys + i, &halved, sizeof halved);
    }
    for (; i < count; ++i) {
        std::uint32_t word;
        std::memcpy(&word, pixels + i, sizeof word);
        keys[i] = (word >> 1 & 0x7F) | (word >> 2 & 0x3F80) | (word >> 3 & 0x1FC000);
    }
}

// The first byte 255 from `at` on, or `end`.
std::uint8_t* Next255(std::uint8_t* at, std::uint8_t* end) {
    void* const found = std::memchr(at, 255, static_cast<std::size_t>(end - at));
    return found != nullptr ? static_cast<std::uint8_t*>(found) : end;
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

void PaletteMatcher::PagesRelease::operator()(std::uint8_t* table) const {
    ::munmap(table, TableBytes);
}

PaletteMatcher::PaletteMatcher(const ColorTable& palette, std::size_t candidates)
    : count_(std::min(candidates, palette.size())), kept_(ZeroPages()) {
    for (std::size_t c = 0; c < 3; ++c) {
        halved_[c].fill(OutsideTheCube);
    }
    for (std::size_t j = 0; j < count_; ++j) {
        halved_[0][j] = palette[j].red >> 1;
        halved_[1][j] = palette[j].green >> 1;
        halved_[2][j] = palette[j].blue >> 1;
    }
}

// Rows are taken in pieces, their halved colours worked out side by side first; the kept bytes
// are then read one after the other without a test between them, so that many reads are under way
// at once, and the pieces' zero bytes (now 255) are resolved after: few or none once the
// picture's colours are known.
void PaletteMatcher::NearestRow(std::span<const RgbQuad> pixels, std::uint8_t* indices) {
    constexpr std::size_t Piece = 256;
    std::uint32_t keys[Piece];
    const std::uint8_t* const kept = kept_.get();
    for (std::size_t first = 0; first < pixels.size(); first += Piece) {
        const std::size_t count = std::min(Piece, pixels.size() - first);
        HalvedKeys(pixels.data() + first, count, keys);
        std::uint8_t* const out = indices + first;
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = static_cast<std::uint8_t>(kept[keys[i]] - 1);
        }
        std::uint8_t* const end = out + count;
        for (std::uint8_t* at = Next255(out, end); at != end; at = Next255(at + 1, end)) {
            // A colour met again in the piece was searched at its first pixel.
            const std::uint32_t key = keys[at - out];
            *at = kept[key] != 0 ? static_cast<std::uint8_t>(kept[key] - 1) : Resolve(key);
        }
    }
}

// A candidate is kept for a cell when its least distance to the cell is at most the smallest of
// the candidates' greatest distances: any other is farther than that one from every colour of the
// cell. Kept at equality, since an equal distance of a lower entry wins.
[[gnu::target_clones("avx2", "default")]] void
PaletteMatcher::MakeCell(Cell& cell, std::uint32_t halvedKey) const {
    const std::array<std::int32_t, 3> cellOf = {std::int32_t(halvedKey >> 18),
                                                std::int32_t(halvedKey >> 11 & 7),
                                                std::int32_t(halvedKey >> 4 & 7)};
    // Eight entries at a time; the entries past the candidates lie far outside the cube and
    // so never lower the bound.
    using EightEntries = std::int32_t __attribute__((vector_size(32)));
    std::array<std::int32_t, 256> least{};
    EightEntries bounds = EightEntries{} + std::numeric_limits<std::int32_t>::max();
    for (std::size_t first = 0; first < least.size(); first += 8) {
        EightEntries near{};
        EightEntries far{};
        for (std::size_t c = 0; c < 3; ++c) {
            const std::int32_t low = cellOf[c] * CellSide;
            const std::int32_t high = low + CellSide - 1;
            EightEntries v;
            std::memcpy(&v, halved_[c].data() + first, sizeof v);
            // Below the cell, above it, or inside (both differences at most 0).
            const EightEntries below = low - v;
            const EightEntries above = v - high;
            const EightEntries outside = below > above ? below : above;
            const EightEntries gap = outside > 0 ? outside : EightEntries{};
            const EightEntries farthest = -below > -above ? -below : -above;
            near += gap * gap;
            far += farthest * farthest;
        }
        std::memcpy(least.data() + first, &near, sizeof near);
        bounds = far < bounds ? far : bounds;
    }
    std::int32_t bound = bounds[0];
    for (std::size_t k = 1; k < 8; ++k) {
        bound = std::min(bound, bounds[k]);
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
        block.red[k] = static_cast<std::uint16_t>(halved_[0][j]);
        block.green[k] = static_cast<std::uint16_t>(halved_[1][j]);
        block.blue[k] = static_cast<std::uint16_t>(halved_[2][j]);
        block.index[k] = static_cast<std::uint16_t>(j);
        block.excluded[k] = 0;
    }
    cell.made = true;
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
    // Distance * 256 + entry: the smallest key is the first entry of the smallest distance. The
    // lanes are halved and halved again, side by side, rather than taken out one by one.
    using Keys16 = std::uint32_t __attribute__((vector_size(64)));
    using Keys8 = std::uint32_t __attribute__((vector_size(32)));
    using Keys4 = std::uint32_t __attribute__((vector_size(16)));
    const Keys16 keys =
        __builtin_convertvector(laneBest, Keys16) << 8 | __builtin_convertvector(laneEntry, Keys16);
    const Keys8 high8 = __builtin_shufflevector(keys, keys, 8, 9, 10, 11, 12, 13, 14, 15);
    const Keys8 low8 = __builtin_shufflevector(keys, keys, 0, 1, 2, 3, 4, 5, 6, 7);
    const Keys8 least8 = low8 < high8 ? low8 : high8;
    const Keys4 high4 = __builtin_shufflevector(least8, least8, 4, 5, 6, 7);
    const Keys4 low4 = __builtin_shufflevector(least8, least8, 0, 1, 2, 3);
    const Keys4 least4 = low4 < high4 ? low4 : high4;
    const Keys4 swapped2 = __builtin_shufflevector(least4, least4, 2, 3, 0, 1);
    const Keys4 least2 = least4 < swapped2 ? least4 : swapped2;
    const Keys4 swapped1 = __builtin_shufflevector(least2, least2, 1, 0, 3, 2);
    const Keys4 least1 = least2 < swapped1 ? least2 : swapped1;
    const std::uint32_t best = least1[0];
    return (best >> 8) < NoneNearer ? static_cast<std::uint8_t>(best) : std::uint8_t{255};
}

std::uint8_t PaletteMatcher::Resolve(std::uint32_t halvedKey) {
    std::uint64_t& word = Is255Bits(kept_.get())[halvedKey / 64];
    const std::uint64_t bit = std::uint64_t{1} << (halvedKey % 64);
    if ((word & bit) != 0) {
        return 255;
    }
    // The top 3 bits of each halved component choose the cell.
    Cell& cell = cells_[(halvedKey >> 18) << 6 | (halvedKey >> 11 & 7) << 3 | (halvedKey >> 4 & 7)];
    if (!cell.made) {
        MakeCell(cell, halvedKey);
    }
    const std::uint8_t answer = Search(cell, halvedKey);
    if (answer == 255) {
        word |= bit;
    } else {
        kept_.get()[halvedKey] = static_cast<std::uint8_t>(answer + 1);
    }
    return answer;
}

} // namespace quorvel
