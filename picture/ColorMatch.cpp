// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/ColorMatch.h"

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

PaletteMatcher::PaletteMatcher(const ColorTable& palette, std::size_t candidates) {
    for (std::size_t j = 0; j < palette.size(); ++j) {
        red_[j] = static_cast<std::int16_t>(palette[j].red >> 1);
        green_[j] = static_cast<std::int16_t>(palette[j].green >> 1);
        blue_[j] = static_cast<std::int16_t>(palette[j].blue >> 1);
        excluded_[j] = j < candidates ? 0 : 0xFFFF;
    }
}

// The entries are taken 16 at a time, lane k of block n being entry 16n + k. Each lane keeps its
// smallest distance and the first block that reached it (a later block only replaces it when
// strictly nearer), then the lanes are compared: the smallest distance wins, and of equal ones
// the lower entry. That is the plain search's rule, in loops of 16-bit lanes without a branch
// that the compiler vectorises. A distance is at most 3 * 127^2 = 48,387: 16 bits hold it.
[[gnu::target_clones("avx2", "default")]] std::uint8_t
PaletteMatcher::Search(std::uint32_t halvedKey) const {
    const auto r = static_cast<std::int16_t>(halvedKey >> 14);
    const auto g = static_cast<std::int16_t>(halvedKey >> 7 & 0x7F);
    const auto b = static_cast<std::int16_t>(halvedKey & 0x7F);
    constexpr std::size_t Lanes = 16;
    std::array<std::uint16_t, Lanes> laneBest;
    std::array<std::uint16_t, Lanes> laneBlock{};
    laneBest.fill(0xFFFF);
    for (std::uint16_t block = 0; block < 256 / Lanes; ++block) {
        for (std::size_t k = 0; k < Lanes; ++k) {
            const std::size_t j = block * Lanes + k;
            const auto dr = static_cast<std::int16_t>(r - red_[j]);
            const auto dg = static_cast<std::int16_t>(g - green_[j]);
            const auto db = static_cast<std::int16_t>(b - blue_[j]);
            const auto distance =
                static_cast<std::uint16_t>((dr * dr + dg * dg + db * db) | excluded_[j]);
            const bool nearer = distance < laneBest[k];
            laneBest[k] = nearer ? distance : laneBest[k];
            laneBlock[k] = nearer ? block : laneBlock[k];
        }
    }
    // Distance * 256 + entry: the smallest key is the first entry of the smallest distance.
    std::uint32_t best = 0xFFFFFFFF;
    for (std::size_t k = 0; k < Lanes; ++k) {
        const std::uint32_t key =
            std::uint32_t{laneBest[k]} << 8 |
            (std::uint32_t{laneBlock[k]} * std::uint32_t{Lanes} + std::uint32_t(k));
        best = key < best ? key : best;
    }
    return (best >> 8) < NoneNearer ? static_cast<std::uint8_t>(best) : std::uint8_t{255};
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
