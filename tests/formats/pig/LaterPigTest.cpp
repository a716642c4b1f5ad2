// SPDX-License-Identifier: GPL-3.0-or-later
// The later game's resource file: its 18-byte headers read and written back, its bodies coded by
// the first game's rules or with 16-bit row sizes, and the average colour of a new picture.

#include "formats/pig/AverageColor.h"
#include "formats/pig/PigBodySize.h"
#include "formats/pig/PigDirectory.h"
#include "formats/pig/PigIdentity.h"
#include "formats/pig/PigLayout.h"
#include "formats/pig/TextureBody.h"
#include "testkit/AppendBytes.h"
#include "testkit/ImageFixtures.h"
#include "testkit/PigBuilder.h"

#include <gtest/gtest.h>
#include <random>

namespace quorvel {
namespace {

using testing::CodedBody;
using testing::LaterBitmap;
using testing::MakeDib;
using testing::PatternBody;
using testing::PigBuilder;

using Bytes = std::vector<std::uint8_t>;

PigIdentity Identify(const Bytes& file) {
    // The end is clamped, since a file may be shorter than the probe.
    const Bytes leading(file.begin(),
                        file.begin() + std::ptrdiff_t(std::min(file.size(), PigProbeSize)));
    // The same bytes serve as leading bytes and as counts: in this layout the count stands at byte
    // 8, within the probe, and no offset leads elsewhere.
    return IdentifyPig(leading, leading, std::int64_t(file.size()));
}

// The reader gets just the headers, cut out by the start and size that the identity yields. The
// size is dereferenced unchecked, so this is for files that are accepted.
PigDirectory DirectoryOf(const Bytes& file) {
    const PigIdentity identity = Identify(file);
    EXPECT_TRUE(identity.Accepted());
    const auto start = static_cast<std::ptrdiff_t>(DirectoryHeadersStart(identity));
    return ReadPigDirectory(
        identity,
        Bytes(file.begin() + start,
              file.begin() + start + static_cast<std::ptrdiff_t>(*DirectoryHeadersSize(identity))));
}

// The name field of a frame as the game stores it: the base name, a NUL, the frame's digits.
NameField FrameName(const char (&bytes)[9]) {
    // The array of 9 takes a literal of 8 characters and its closing NUL. The field takes the
    // first NameFieldSize of them, so a NUL inside the name is kept, where a C string copy would
    // stop.
    NameField field{};
    std::copy_n(bytes, NameFieldSize, field.begin());
    return field;
}

TEST(LaterGamePig, HeadersReadAndWrittenBackByteForByte) {
    PigBuilder pig;
    pig.layout = HeaderLayout::LaterGame;
    pig.bitmaps.push_back(LaterBitmap("mtrl01", 4, 2, PatternBody(8, 1), 4, 64));
    // The literal is split because "\01" in one piece would be a single octal escape instead of a
    // NUL and the digit 1.
    pig.bitmaps.back().nameField = FrameName("mtrl01\0"
                                             "1");
    pig.bitmaps.push_back(LaterBitmap("mtrl01", 4, 2, PatternBody(8, 2), 16, 65));
    pig.bitmaps.push_back(LaterBitmap("title", 320, 200, PatternBody(320 * 200, 3)));
    // 300 is more than one byte holds, so this height needs the extension byte: 300 = 256 + 44.
    pig.bitmaps.push_back(LaterBitmap("tall", 2, 300, PatternBody(600, 4)));
    pig.bitmaps.back().averageColor = 0x9C;
    const Bytes file = pig.Build();

    // The stored bytes themselves: signature, version, count, then 18-byte headers.
    ASSERT_EQ(Bytes(file.begin(), file.begin() + 12),
              (Bytes{'P', 'P', 'I', 'G', 2, 0, 0, 0, 4, 0, 0, 0}));
    // The third header starts at 12 + 36 = 48, behind the signature, version, count and two
    // headers.
    const std::size_t title = 12 + 2 * 18;
    // From its ninth byte on, a header has frame, width byte, height byte, extension, flags and
    // average colour. The width 320 is 256 + 64, so the width byte is 64 and the extension's low
    // half is 1.
    EXPECT_EQ(Bytes(file.begin() + title + 8, file.begin() + title + 14),
              (Bytes{0, 64, 200, 0x01, 0, 0}));
    // The offset counts from the start of the data area: two bodies of 4 x 2 = 8 bytes lie before
    // this one.
    EXPECT_EQ(testing::LoadU32(file, title + 14), 16u);

    const PigDirectory directory = DirectoryOf(file);
    EXPECT_EQ(directory.Layout, HeaderLayout::LaterGame);
    EXPECT_EQ(directory.DataAreaStart(), 12 + 4 * 18);
    ASSERT_EQ(directory.Bitmaps.size(), 4u);
    EXPECT_TRUE(directory.Sounds.empty());
    EXPECT_EQ(directory.Bitmaps[0].Name, FrameName("mtrl01\0"
                                                   "1"));
    // The entry name ends at the first NUL, so the frame's digit behind it stays in the field but
    // out of the name.
    EXPECT_EQ(EntryNameOf(directory.Bitmaps[0].Name), "mtrl01");
    EXPECT_EQ(directory.Bitmaps[1].Flags, 16);
    EXPECT_EQ(directory.Bitmaps[2].Width(), 320);
    EXPECT_EQ(directory.Bitmaps[2].Height(), 200);
    EXPECT_EQ(directory.Bitmaps[3].Height(), 300);
    EXPECT_EQ(directory.Bitmaps[3].AverageColor, 0x9C);
    // A plain body takes width x height with the extension, and the last one ends the file.
    EXPECT_EQ(PictureRows(directory.Bitmaps[3], {}), 300u);
    // The last offset is 8 + 8 + 64000 = 64016. With 84 bytes before the data area and 600 of
    // body, the file ends at 64700.
    EXPECT_EQ(directory.DataAreaStart() + directory.Bitmaps[3].Offset + 600,
              std::int64_t(file.size()));

    // The encoded directory includes the signature, version and count, so adding the bodies in
    // list order is enough to get the whole file back.
    Bytes again = EncodePigDirectory(directory);
    for (const Bytes& body :
         {PatternBody(8, 1), PatternBody(8, 2), PatternBody(320 * 200, 3), PatternBody(600, 4)}) {
        again.insert(again.end(), body.begin(), body.end());
    }
    EXPECT_EQ(again, file);
}

TEST(LaterGamePig, NewSizesGoIntoTheExtensionAndTheFrameByteStays) {
    BitmapHeader header;
    header.Layout = HeaderLayout::LaterGame;
    header.Frame = 70;
    struct Case {
        std::uint16_t width, height;
        std::uint8_t widthByte, heightByte, extension;
    };
    // The extension's low half holds bits 8 to 11 of the width, its high half those of the height.
    // For 256 x 512 both size bytes are 0 and the extension is 0x21.
    for (const Case c : {Case{64, 64, 64, 64, 0}, Case{320, 53, 64, 53, 0x01},
                         Case{4095, 4095, 255, 255, 0xFF}, Case{256, 512, 0, 0, 0x21}}) {
        const BitmapHeader sized = header.WithPictureSize(c.width, c.height);
        EXPECT_EQ(sized.WidthByte, c.widthByte) << c.width;
        EXPECT_EQ(sized.HeightByte, c.heightByte) << c.height;
        EXPECT_EQ(sized.SizeExtension, c.extension) << c.width;
        EXPECT_EQ(sized.Frame, 70);
        EXPECT_EQ(sized.Width(), c.width);
        EXPECT_EQ(sized.Height(), c.height);
    }
    // Frames past the first game's 37: the later game numbers them by bits 0-5.
    for (const auto& [frame, number] : {std::pair{0, 0}, {64, 1}, {83, 20}, {104, 41}, {127, 64}}) {
        header.Frame = static_cast<std::uint8_t>(frame);
        EXPECT_EQ(header.AnimationFrame(), number) << frame;
    }
    BitmapHeader first = header;
    // The frame byte is still 127 from the loop. The later layout reads it as 64, the first game's
    // as no frame at all.
    first.Layout = HeaderLayout::FirstGame;
    EXPECT_EQ(first.AnimationFrame(), 0);
    // Width and height have 12 bits each, eight in their byte and four in the extension, so 4095
    // is the largest.
    EXPECT_EQ(FitOfWidth(4095, header), WidthFit::Fits);
    EXPECT_EQ(FitOfWidth(4096, header), WidthFit::TooWideForTheWidthByte);
    EXPECT_EQ(header.MaxHeight(), 4095);
}

TEST(LaterGamePig, WrittenWholeWithoutLeadingBytesOrSounds) {
    PigFileContents contents;
    contents.Layout = HeaderLayout::LaterGame;
    contents.Sounds.emplace_back();
    // The sound gets a body, so that the lists agree in length and the sound itself is the reason
    // for the error.
    contents.SoundBodies.emplace_back();
    EXPECT_THROW(LayOutPigFile(contents), std::invalid_argument);
    PigDirectory directory;
    directory.Layout = HeaderLayout::LaterGame;
    directory.Sounds.emplace_back();
    EXPECT_THROW(EncodePigDirectory(directory), std::invalid_argument);
}

// Pictures whose every row codes within 255 bytes: the ones the game's files hold.
std::vector<Dib> NarrowPictures() {
    // The fixed seed gives the same noise picture on every run.
    std::mt19937 random(26);
    std::vector<Dib> pictures;
    pictures.push_back(
        MakeDib(64, 64, [](auto x, auto y) { return std::uint8_t((x / 5 + y) % 7); }));
    pictures.push_back(MakeDib(64, 64, [&](auto, auto) { return std::uint8_t(random() % 256); }));
    // These colours run from 0xE0 to 0xEA, the range in which the row coding has its run codes, so
    // they cannot stand in a body as bare pixels.
    pictures.push_back(MakeDib(
        320, 200, [](auto x, auto y) { return std::uint8_t(0xE0 + (x / 40 + y / 50) % 32); }));
    // One pixel in the run codes' range between two ordinary ones: it has to be coded as a run of
    // one.
    pictures.push_back(MakeDib(3, 1, [](auto x, auto) { return std::uint8_t(x == 1 ? 0xF0 : 1); }));
    return pictures;
}

TEST(LaterGameBodies, DecodeAndReEncodeGiveTheFirstGamesBodies) {
    for (const Dib& picture : NarrowPictures()) {
        const auto width = static_cast<std::uint16_t>(picture.Header.Width);
        const auto height = static_cast<std::uint16_t>(picture.Header.Height);
        // The fixture's coder gives the expected body, with one-byte row sizes, apart from the
        // encoder under test.
        const Bytes coded = CodedBody(
            width, height, [&](int x, int y) { return picture.PixelAt(x, y); }, false);
        const EncodedTexture encoded = EncodeTextureBody(picture, RowSizes::WideAllowed);
        // Wide sizes are allowed here but must not be used, as every row fits a one-byte size.
        ASSERT_FALSE(encoded.WideRowSizes) << width;
        if (encoded.Compressed) {
            EXPECT_EQ(encoded.Body, coded) << width;
        } else {
            // A picture may stay plain only if coding would not have made it smaller.
            EXPECT_GE(coded.size(), std::size_t(width) * height) << width;
        }
        const auto [decoded, fault] =
            BuildTextureDIB(encoded.Body, width, height, encoded.Compressed, picture.Colors);
        EXPECT_FALSE(fault.has_value());
        EXPECT_EQ(testing::PicturePixels(decoded), testing::PicturePixels(picture));
        // Encoding the decoded picture again without allowing wide sizes must give the same bytes,
        // so reading and saving changes nothing.
        EXPECT_EQ(EncodeTextureBody(decoded).Body, encoded.Body);
    }
}

TEST(LaterGameBodies, RowsBeyond255BytesTakeSixteenBitSizesOrStayPlain) {
    // Runs of three: a 600-pixel row codes in 401 bytes, less than plain, more than 255.
    const Dib runs = MakeDib(600, 3, [](auto x, auto y) { return std::uint8_t((x / 3 + y) % 9); });
    const EncodedTexture first = EncodeTextureBody(runs);
    EXPECT_FALSE(first.Compressed);
    const EncodedTexture later = EncodeTextureBody(runs, RowSizes::WideAllowed);
    ASSERT_TRUE(later.Compressed);
    EXPECT_TRUE(later.WideRowSizes);
    EXPECT_EQ(later.Body, CodedBody(
                              600, 3, [&](int x, int y) { return runs.PixelAt(x, y); }, true));
    // The decoder is told the width of the row sizes, so a caller has to keep WideRowSizes along
    // with the body.
    const auto [decoded, fault] =
        BuildTextureDIB(later.Body, 600, 3, true, runs.Colors, /*wideRowSizes=*/true);
    EXPECT_FALSE(fault.has_value());
    EXPECT_EQ(testing::PicturePixels(decoded), testing::PicturePixels(runs));

    // Single pixels throughout: the wide body would be larger, so the plain one is kept.
    const Dib noise = MakeDib(300, 2, [](auto x, auto) { return std::uint8_t(x % 2); });
    const EncodedTexture plain = EncodeTextureBody(noise, RowSizes::WideAllowed);
    EXPECT_FALSE(plain.Compressed);
    EXPECT_FALSE(plain.WideRowSizes);
    EXPECT_EQ(plain.Body.size(), 600u);
}

TEST(AverageColorOf, NearestIndexToTheMeanOfTheOpaquePixels) {
    ColorTable colors{};
    // The fields of a quad go blue, green, red, so the third value is the red one.
    colors[1] = RgbQuad{0, 0, 200, 0};   // red
    colors[2] = RgbQuad{200, 0, 0, 0};   // blue
    colors[3] = RgbQuad{100, 0, 100, 0}; // purple: the mean of the two
    colors[4] = RgbQuad{90, 0, 110, 0};
    colors[254] = RgbQuad{100, 0, 100, 0}; // see-through: never the answer
    const Dib mixed = MakeDib(
        3, 2,
        [](auto x, auto y) {
            // The upper row is all 255, transparent. The lower one holds indexes 1, 2 and 254, and
            // the mean of red and blue is (100, 0, 100), exactly entry 3. Entry 254 has the same
            // colour but must not be chosen.
            return std::uint8_t(y == 0 ? 255 : x == 0 ? 1 : x == 1 ? 2 : 254);
        },
        colors);
    EXPECT_EQ(AverageColorOf(mixed), 3);
    const Dib transparent = MakeDib(
        2, 2, [](auto, auto) { return 255; }, colors);
    // With no opaque pixel there is no mean, and the answer is index 0.
    EXPECT_EQ(AverageColorOf(transparent), 0);
    const Dib single = MakeDib(
        2, 2, [](auto, auto) { return 4; }, colors);
    // Entry 3 is close by, but the exact match wins.
    EXPECT_EQ(AverageColorOf(single), 4);
}

} // namespace
} // namespace quorvel
