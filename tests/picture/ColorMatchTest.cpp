// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/ColorMatch.h"

#include "testkit/ImageFixtures.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

ColorTable RandomPalette(std::uint32_t seed) {
    std::mt19937 random(seed);
    ColorTable palette{};
    for (RgbQuad& entry : palette) {
        entry = RgbQuad{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                        static_cast<std::uint8_t>(random()), 0};
    }
    return palette;
}

// Sixteen colours, each repeated through the table: only the first copy may ever win.
ColorTable RepeatingPalette() {
    const ColorTable distinct = RandomPalette(7);
    ColorTable palette{};
    for (std::size_t j = 0; j < palette.size(); ++j) {
        palette[j] = distinct[j % 16];
    }
    return palette;
}

// Every `step`th halved colour, given with its low bits set so that the halving is checked too;
// asked one at a time of one matcher and as rows of another, twice (the second time from the
// answers kept), the rows' pixels with their reserved bytes set, which take no part.
void ExpectSameAsPlainSearch(const ColorTable& matched, std::size_t candidates,
                             const ColorTable& plain, std::uint32_t step = 1) {
    PaletteMatcher one(matched, candidates);
    std::vector<RgbQuad> colours;
    std::vector<std::uint8_t> expected;
    for (std::uint32_t key = 0; key < (1U << 21); key += step) {
        const auto red = static_cast<std::uint8_t>((key >> 14) << 1 | 1);
        const auto green = static_cast<std::uint8_t>((key >> 7 & 0x7F) << 1);
        const auto blue = static_cast<std::uint8_t>((key & 0x7F) << 1 | (key & 1));
        colours.push_back(RgbQuad{blue, green, red, static_cast<std::uint8_t>(key * 7)});
        expected.push_back(NearestPaletteIndex(red, green, blue, plain));
    }
    const auto expectSame = [&](const std::vector<std::uint8_t>& answers, const char* how) {
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            if (answers[i] != expected[i] && ++mismatches <= 5) {
                ADD_FAILURE() << how << ", colour " << int(colours[i].red) << ","
                              << int(colours[i].green) << "," << int(colours[i].blue)
                              << ": expected " << int(expected[i]) << ", got " << int(answers[i]);
            }
        }
        EXPECT_EQ(mismatches, 0U) << how;
    };
    std::vector<std::uint8_t> answers;
    for (const RgbQuad& colour : colours) {
        answers.push_back(one.Nearest(colour.red, colour.green, colour.blue));
    }
    expectSame(answers, "one at a time");

    PaletteMatcher rows(matched, candidates);
    for (const char* how : {"by rows", "by rows, the answers kept"}) {
        // Rows of 1,000 pixels: the pieces of 256 a row is taken in end inside them, and the
        // last of eight pixels at a time leaves some over.
        constexpr std::size_t Width = 1000;
        for (std::size_t first = 0; first < colours.size(); first += Width) {
            const std::size_t count = std::min(Width, colours.size() - first);
            rows.NearestRow(std::span(colours).subspan(first, count), answers.data() + first);
        }
        expectSame(answers, how);
    }
}

// Pairs of entries alike after the halving, the second of each a low bit apart.
ColorTable HalvedPairsPalette() {
    ColorTable palette = RandomPalette(11);
    for (std::size_t j = 1; j < palette.size(); j += 2) {
        palette[j] = palette[j - 1];
        palette[j].green ^= 1;
    }
    return palette;
}

// Every entry in one corner of the cube: the far cells keep many candidates at nearly equal
// distances, and ties between them are decided by the entry.
ColorTable CornerPalette() {
    ColorTable palette{};
    for (std::size_t j = 0; j < palette.size(); ++j) {
        palette[j] =
            RgbQuad{static_cast<std::uint8_t>(j % 4 * 8), static_cast<std::uint8_t>(j / 4 % 4 * 8),
                    static_cast<std::uint8_t>(j / 16 * 2), 0};
    }
    return palette;
}

TEST(PaletteMatcher, SameAnswerAsThePlainSearchForEveryHalvedColour) {
    const std::pair<std::string, ColorTable> palettes[] = {
        {"distinct", testing::DistinctPalette()},
        {"random", RandomPalette(1)},
        {"repeating", RepeatingPalette()},
        // Nothing nearer than 32,768 for the light colours: those stay 255.
        {"black", ColorTable{}},
        {"halved pairs", HalvedPairsPalette()},
        {"corner", CornerPalette()},
    };
    for (const auto& [name, palette] : palettes) {
        SCOPED_TRACE(name);
        ExpectSameAsPlainSearch(palette, 256, palette);
    }
}

TEST(PaletteMatcher, EntriesBeyondTheCandidatesNeverWin) {
    // Copies of entry 0 in the places left out cannot win the plain search either: the first
    // minimum does.
    ColorTable palette = RandomPalette(3);
    palette[254] = RgbQuad{0, 0, 0, 0};
    palette[255] = RgbQuad{255, 255, 255, 0};
    ColorTable withoutLast = palette;
    withoutLast[254] = withoutLast[0];
    withoutLast[255] = withoutLast[0];
    ExpectSameAsPlainSearch(palette, 254, withoutLast, 7);

    PaletteMatcher matcher(palette, 254);
    EXPECT_NE(matcher.Nearest(0, 0, 0), 254);
    EXPECT_NE(matcher.Nearest(255, 255, 255), 255);
}

} // namespace
} // namespace quorvel
