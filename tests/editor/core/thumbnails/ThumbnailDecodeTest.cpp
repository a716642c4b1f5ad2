// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/thumbnails/ThumbnailDecode.h"

#include "formats/pig/PigFormat.h"
#include "formats/pig/TextureBody.h"
#include "testkit/ImageFixtures.h"
#include "testkit/PigBuilder.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// "whole" 2 x 2; "broken" 2 x 1, a run of 5 in a row of 2; "past" a 4 x 4 body that the file,
// cut short, does not hold.
TEST(ThumbnailDecode, AFaultTravelsWithThePictureInPlaceOfAMessage) {
    testing::TempDir dir;
    const std::string pig = dir.File("thumbs.pig");
    testing::PigBuilder builder;
    builder.bitmaps.push_back(testing::Bitmap("whole", 2, 2, {1, 2, 3, 4}));
    builder.bitmaps.push_back(
        testing::Bitmap("broken", 2, 1, {9, 0, 0, 0, 4, 0xE5, 0x07, 0x07, 0xE0}, FlagCompressed));
    builder.bitmaps.push_back(testing::Bitmap("past", 4, 4, testing::PatternBody(16, 1)));
    std::vector<std::uint8_t> bytes = builder.Build();
    bytes.resize(bytes.size() - 10);
    testing::WriteFile(pig, bytes);
    std::optional<ResourceSet> set = ReadPIG(pig);
    ASSERT_TRUE(set);
    const ColorTable colors = testing::DistinctPalette();

    const ThumbnailPicture whole = DecodeThumbnail(*set, set->TextureList[0], colors);
    EXPECT_EQ(whole.Fault, "");
    EXPECT_EQ(whole.Picture.PixelAt(1, 1), 4);

    // What was decoded before the fault stays; the rest is transparent.
    const ThumbnailPicture broken = DecodeThumbnail(*set, set->TextureList[1], colors);
    EXPECT_EQ(broken.Fault, CompressedBitmapErrorText);
    EXPECT_EQ(broken.Picture.Header.Width, 2);

    const ThumbnailPicture past = DecodeThumbnail(*set, set->TextureList[2], colors);
    EXPECT_EQ(past.Picture.Header.Width, 0);
    EXPECT_NE(past.Fault.find("Bitmap past: "), std::string::npos) << past.Fault;
    EXPECT_NE(past.Fault.find("Read beyond end of file"), std::string::npos) << past.Fault;
}

} // namespace
} // namespace quorvel
