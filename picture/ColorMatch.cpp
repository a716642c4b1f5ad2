// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/ColorMatch.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace quorvel {

namespace {

// 7 bits for each halved component.
constexpr std::size_t HalvedColorCount = std::size_t{1} << 21;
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

template <typename T> T* ZeroedArray(std::size_t count) {
    void* memory = std::calloc(count, sizeof(T));
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return static_cast<T*>(memory);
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

void PaletteMatcher::FreeMemory::operator()(void* memory) const {
    std::free(memory);
}

PaletteMatcher::PaletteMatcher(const ColorTable& palette, std::size_t candidates)
    : count_(std::min(candidates, palette.size())) {
    // The channel of the widest spread prunes the most: sorted by it, a search stops as soon as
    // that component alone is farther than the best distance found.
    std::array<double, 3> spread{};
    for (int c = 0; c < 3; ++c) {
        double sum = 0;
        double squares = 0;
        for (std::size_t j = 0; j < count_; ++j) {
            const RgbQuad& entry = palette[j];
            const int v = (c == 0 ? entry.red : c == 1 ? entry.green : entry.blue) >> 1;
            sum += v;
            squares += double(v) * v;
        }
        spread[std::size_t(c)] = count_ == 0 ? 0 : squares - sum * sum / double(count_);
    }
    channel_ = int(std::max_element(spread.begin(), spread.end()) - spread.begin());
    for (std::size_t j = 0; j < count_; ++j) {
        const RgbQuad& entry = palette[j];
        Candidate& candidate = sorted_[j];
        candidate.red = entry.red >> 1;
        candidate.green = entry.green >> 1;
        candidate.blue = entry.blue >> 1;
        candidate.sortKey = channel_ == 0   ? candidate.red
                            : channel_ == 1 ? candidate.green
                                            : candidate.blue;
        candidate.index = static_cast<std::uint32_t>(j);
    }
    std::stable_sort(sorted_.begin(), sorted_.begin() + std::ptrdiff_t(count_),
                     [](const Candidate& a, const Candidate& b) { return a.sortKey < b.sortKey; });
    std::size_t at = 0;
    for (std::size_t v = 0; v < firstAtLeast_.size(); ++v) {
        while (at < count_ && sorted_[at].sortKey < std::int32_t(v)) {
            ++at;
        }
        firstAtLeast_[v] = static_cast<std::uint16_t>(at);
    }
}

// Outward from the query's component in the sorting channel, always the nearer side next: when
// that component alone, squared, exceeds the best distance, every candidate left is farther, on
// both sides. Equal distances are decided by the index, since the walk does not meet the entries
// in the palette's order; a candidate whose component alone equals the best distance may still
// tie it, so only a larger one stops the walk. The best starts at 32,767, the largest distance
// that may win.
std::uint8_t PaletteMatcher::Search(std::uint32_t halvedKey) const {
    const auto r = static_cast<std::int32_t>(halvedKey >> 14);
    const auto g = static_cast<std::int32_t>(halvedKey >> 7 & 0x7F);
    const auto b = static_cast<std::int32_t>(halvedKey & 0x7F);
    const std::int32_t component = channel_ == 0 ? r : channel_ == 1 ? g : b;
    constexpr std::int32_t Beyond = 1 << 16;
    const auto count = static_cast<std::ptrdiff_t>(count_);
    std::ptrdiff_t up = firstAtLeast_[std::size_t(component)];
    std::ptrdiff_t down = up - 1;
    std::int32_t best = std::int32_t{NoneNearer} - 1;
    std::uint32_t answer = 256;
    for (;;) {
        const std::int32_t upGap =
            up < count ? sorted_[std::size_t(up)].sortKey - component : Beyond;
        const std::int32_t downGap =
            down >= 0 ? component - sorted_[std::size_t(down)].sortKey : Beyond;
        const bool takeUp = upGap <= downGap;
        const std::int32_t gap = takeUp ? upGap : downGap;
        if (gap == Beyond || gap * gap > best) {
            break;
        }
        const Candidate& candidate = sorted_[std::size_t(takeUp ? up++ : down--)];
        const std::int32_t dr = r - candidate.red;
        const std::int32_t dg = g - candidate.green;
        const std::int32_t db = b - candidate.blue;
        const std::int32_t distance = dr * dr + dg * dg + db * db;
        if (distance < best || (distance == best && candidate.index < answer)) {
            best = distance;
            answer = candidate.index;
        }
    }
    return answer < 256 ? static_cast<std::uint8_t>(answer) : std::uint8_t{255};
}

std::uint8_t PaletteMatcher::Nearest(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    if (!answers_) {
        answers_.reset(ZeroedArray<std::uint8_t>(HalvedColorCount));
        known_.reset(ZeroedArray<std::uint64_t>(HalvedColorCount / 64));
    }
    const std::uint32_t key = HalvedKey(red, green, blue);
    std::uint64_t& word = known_[key / 64];
    const std::uint64_t bit = std::uint64_t{1} << (key % 64);
    if ((word & bit) == 0) {
        answers_[key] = Search(key);
        word |= bit;
    }
    return answers_[key];
}

} // namespace quorvel
