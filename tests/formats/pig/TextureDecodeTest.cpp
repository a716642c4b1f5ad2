// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/pig/TextureBody.h"
#include "testkit/FaultTexts.h"
#include "testkit/ImageFixtures.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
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
