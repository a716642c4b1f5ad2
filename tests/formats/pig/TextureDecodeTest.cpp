// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/pig/TextureBody.h"
#include "testkit/FaultTexts.h"
#include "testkit/ImageFixtures.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

using testing::CompressedBody;

struct Outcome {
    Dib dib;
    std::vector<std::string> messages;

    // Row y from the top, the pixels of the picture only.
    std::vector<std::uint8_t> Row(std::int32_t y) const {
        std::vector<std::uint8_t> row;
        for (std::int32_t x = 0; x < dib.Header.Width; ++x) {
            row.push_back(dib.PixelAt(x, y));
        }
        return row;
    }
};

Outcome Decode(const std::vector<std::uint8_t>& body, std::uint16_t width, std::uint16_t height,
               bool compressed) {
    Decoded<Dib> decoded =
        BuildTextureDIB(body, width, height, compressed, testing::DistinctPalette());
    return {std::move(decoded.Value), testing::FaultTexts(decoded.Fault)};
}

TEST(DecodeTextureBody, TwoPixelCompressedPicture) {
    const auto body = CompressedBody({4}, {0x05, 0xE1, 0xF0, 0xE0});
    ASSERT_EQ(body.size(), 9u);
    const Outcome decoded = Decode(body, 2, 1, true);
    EXPECT_TRUE(decoded.messages.empty());
    EXPECT_EQ(decoded.Row(0), (std::vector<std::uint8_t>{5, 0xF0}));
    EXPECT_EQ(decoded.dib.Header.SizeImage, 4u);
    EXPECT_EQ(decoded.dib.Colors, testing::DistinctPalette());
}

TEST(DecodeTextureBody, RunsOfThirtyOneFollowEachOther) {
    // Two full runs and a run of 2 of one index, then a literal and more runs. The byte after a
    // row's last pixel is skipped whatever it holds (0x05 here, not the end code).
    const auto body = CompressedBody(
        {7, 8}, {0xFF, 9, 0xFF, 9, 0xE2, 9, 0x05, 0x33, 0xFF, 1, 0xFF, 1, 0xE1, 1, 0x77});
    const Outcome decoded = Decode(body, 64, 2, true);
    EXPECT_TRUE(decoded.messages.empty());
    EXPECT_EQ(decoded.Row(0), std::vector<std::uint8_t>(64, 9));
    std::vector<std::uint8_t> second(64, 1);
    second[0] = 0x33;
    EXPECT_EQ(decoded.Row(1), second);
}

TEST(DecodeTextureBody, RowWithTooManyPixelsStopsAndKeepsWhatWasDecoded) {
    // Row 0: 3 literals, then a run of 2 in a 4-pixel row.
    const auto body = CompressedBody({6, 2}, {1, 2, 3, 0xE2, 7, 0xE0, 0xE4, 8});
    const Outcome decoded = Decode(body, 4, 2, true);
    EXPECT_EQ(decoded.messages, std::vector<std::string>{"Error reading compressed bitmap!"});
    EXPECT_EQ(decoded.Row(0), (std::vector<std::uint8_t>{1, 2, 3, 7}));
    EXPECT_EQ(decoded.Row(1), std::vector<std::uint8_t>(4, 255));
}

TEST(DecodeTextureBody, ZeroRunInsideARowWritesNothing) {
    const auto body = CompressedBody({5}, {0xE0, 42, 1, 2, 0xE0});
    const Outcome decoded = Decode(body, 2, 1, true);
    EXPECT_TRUE(decoded.messages.empty());
    EXPECT_EQ(decoded.Row(0), (std::vector<std::uint8_t>{1, 2}));
}

TEST(DecodeTextureBody, ShortOrLyingBodiesAreReportedNotOverrun) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> body;
        std::vector<std::uint8_t> firstRow;
    };
    // What the body holds is decoded; the lie is reported all the same.
    const std::vector<std::uint8_t> unset(3, 255);
    std::vector<std::uint8_t> sizeTooLarge = CompressedBody({4, 4}, {1, 2, 3, 0xE0, 4, 5, 6, 0xE0});
    sizeTooLarge[0] = 200;
    std::vector<std::uint8_t> sizeTooSmall = CompressedBody({4, 4}, {1, 2, 3, 0xE0, 4, 5, 6, 0xE0});
    sizeTooSmall[0] = 5;
    const Case cases[] = {
        {"no size word", {1, 0}, unset},
        {"codes end inside the second row",
         CompressedBody({4, 2}, {1, 2, 3, 0xE0, 4, 5}),
         {1, 2, 3}},
        {"run code is the last byte", CompressedBody({4, 1}, {1, 2, 3, 0xE0, 0xE3}), {1, 2, 3}},
        {"size word beyond the body", sizeTooLarge, {1, 2, 3}},
        {"size word shorter than the row table", sizeTooSmall, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome decoded = Decode(c.body, 3, 2, true);
        EXPECT_EQ(decoded.messages, std::vector<std::string>{"Error reading compressed bitmap!"});
        EXPECT_EQ(decoded.Row(0), c.firstRow);
    }
}

TEST(DecodeTextureBody, PlainBodyFillsPaddedBottomUpRows) {
    const Outcome decoded = Decode({1, 2, 3, 4, 5, 6}, 3, 2, false);
    EXPECT_TRUE(decoded.messages.empty());
    // Bottom row first, rows padded to 4 bytes with the fill value.
    EXPECT_EQ(decoded.dib.Pixels, (std::vector<std::uint8_t>{4, 5, 6, 255, 1, 2, 3, 255}));

    const Outcome shortBody = Decode({1, 2, 3, 4}, 3, 2, false);
    EXPECT_EQ(shortBody.messages, std::vector<std::string>{"Error reading bitmap!"});
    EXPECT_EQ(shortBody.Row(1), (std::vector<std::uint8_t>{4, 255, 255}));
}

// The rule, code by code: from 0xE0 up a run of (code & 0x1F) pixels of the next byte, any other
// code one pixel; at a row's width the row ends and the code after it is skipped. A run past the
// right edge is written up to it, and codes that end inside a row stop the picture: both faults.
// Rows from the top, each as wide as the picture, 255 where nothing was written.
std::pair<std::vector<std::vector<std::uint8_t>>, bool>
DecodedByTheRule(const std::vector<std::uint8_t>& codes, std::size_t width, std::size_t height) {
    std::vector<std::vector<std::uint8_t>> rows(height, std::vector<std::uint8_t>(width, 255));
    std::size_t next = 0;
    for (auto& row : rows) {
        std::size_t column = 0;
        while (column < width) {
            if (next >= codes.size()) {
                return {rows, false};
            }
            const std::uint8_t code = codes[next++];
            if ((code & 0xE0) != 0xE0) {
                row[column++] = code;
                continue;
            }
            if (next >= codes.size()) {
                return {rows, false};
            }
            const std::uint8_t value = codes[next++];
            for (std::size_t n = 0; n < (code & 0x1Fu); ++n) {
                if (column == width) {
                    return {rows, false};
                }
                row[column++] = value;
            }
        }
        ++next;
    }
    return {rows, true};
}

// Rows wide enough for the decoder's stores of many pixels at once, their codes in random
// stretches of single pixels and runs (of 0 to 31), some rows coded past their edge and some
// bodies cut short: the same pixels and the same verdict as the rule.
TEST(DecodeTextureBody, WideRowsDecodeAsTheRuleSays) {
    std::mt19937 random(5);
    for (int round = 0; round < 400; ++round) {
        const auto width = static_cast<std::uint16_t>(33 + random() % 200);
        const auto height = static_cast<std::uint16_t>(1 + random() % 5);
        std::vector<std::uint8_t> codes;
        for (std::uint16_t y = 0; y < height; ++y) {
            std::size_t column = 0;
            const std::size_t target = width + (random() % 8 == 0 ? 1 + random() % 40 : 0);
            while (column < target) {
                if (random() % 3 == 0) {
                    const auto length = static_cast<std::uint8_t>(random() % 32);
                    codes.push_back(static_cast<std::uint8_t>(0xE0 | length));
                    codes.push_back(static_cast<std::uint8_t>(random()));
                    column += length;
                } else {
                    for (std::size_t n = random() % 20; n > 0 && column < target; --n, ++column) {
                        codes.push_back(static_cast<std::uint8_t>(random() % 0xE0));
                    }
                }
            }
            codes.push_back(0xE0);
        }
        if (random() % 4 == 0) {
            codes.resize(random() % codes.size());
        }
        const auto [rows, complete] = DecodedByTheRule(codes, width, height);
        // One byte a row in the table, which the decoder does not consult: zeros.
        const Outcome decoded = Decode(CompressedBody(std::vector<std::uint8_t>(height, 0), codes),
                                       width, height, true);
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(decoded.messages.empty(), complete);
        for (std::uint16_t y = 0; y < height; ++y) {
            ASSERT_EQ(decoded.Row(y), rows[y]) << "row " << y;
        }
    }
}

TEST(DecodeTextureBody, PixelArraysBeyond64KiBAreDecodedWhole) {
    std::vector<std::uint8_t> body(320 * 255);
    for (std::size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<std::uint8_t>(i / 320);
    }
    const Outcome decoded = Decode(body, 320, 255, false);
    EXPECT_TRUE(decoded.messages.empty());
    EXPECT_EQ(decoded.dib.Pixels.size(), 320u * 255u);
    EXPECT_EQ(decoded.Row(254), std::vector<std::uint8_t>(320, 254));
    EXPECT_EQ(decoded.Row(0), std::vector<std::uint8_t>(320, 0));
}

} // namespace
} // namespace quorvel
