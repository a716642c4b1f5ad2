// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/BenchInputs.h"

#include "common/ByteWriter.h"
#include "formats/pig/PigLayout.h"
#include "formats/pig/TextureBody.h"
#include "testkit/HogBuilder.h"

#include <array>
#include <cmath>
#include <random>
#include <utility>

namespace quorvel::bench {

namespace {

// Builds the benchmarks' inputs in memory from index formulas and seeded generators, so equal
// arguments give equal bytes within one build. TexturePicture is the common source of 8-bit
// pictures: TextureMix returns them as they are, while AddBitmaps reworks their pixels, encodes
// them and fills the bitmap lists that ResourceFile and LargePictureFile hand to EncodePigFile.
// The archive and mission builders share the numbered names and the cheap level bytes.
std::uint8_t Clamp(double value) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, value))));
}

// Pads with zeros to five digits: 'b' and 42 give b00042. The number must be 0 to 99999, since the
// pad count is an unsigned subtraction.
std::string NumberedName(char kind, int number) {
    std::string digits = std::to_string(number);
    return std::string(1, kind) + std::string(5 - digits.size(), '0') + digits;
}

} // namespace

ColorTable RampPalette() {
    static constexpr double Hues[8][3] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                          {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 0.5, 0}};
    ColorTable palette{};
    for (std::size_t j = 0; j < palette.size(); ++j) {
        const auto* hue = Hues[j / 32];
        // Shades run from 8 to 256 and Clamp brings the last to 255. Entry 40 is hue 1, shade (8 +
        // 1) * 8 = 72, a dark red.
        const double shade = static_cast<double>(j % 32 + 1) * 8.0;
        palette[j] =
            RgbQuad{Clamp(shade * hue[2]), Clamp(shade * hue[1]), Clamp(shade * hue[0]), 0};
    }
    return palette;
}

std::vector<std::uint8_t> PhotoBmp(std::int32_t width, std::int32_t height, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 6.0);
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in
    // 16.
    const auto rowBytes = static_cast<std::size_t>((width * 3 + 3) / 4 * 4);
    const std::size_t imageSize = rowBytes * static_cast<std::size_t>(height);
    ByteWriter file(54 + imageSize);
    file.U8('B');
    file.U8('M');
    file.U32(static_cast<std::uint32_t>(54 + imageSize));
    file.U32(0);
    // The pixels follow the 14-byte file header and the 40-byte info header directly, as a 24-bit
    // picture needs no colour table.
    file.U32(54);
    file.U32(40);
    file.I32(width);
    file.I32(height);
    file.U16(1);
    file.U16(24);
    file.U32(0);
    file.U32(static_cast<std::uint32_t>(imageSize));
    file.Zeros(16);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const double u = x / static_cast<double>(width);
            const double v = y / static_cast<double>(height);
            // Blue, green, red is the byte order of a 24-bit BMP. Each channel draws its own
            // noise, so reordering these lines changes the picture for a given seed.
            file.U8(Clamp(60 + 120 * v + 40 * std::sin(9 * u) + noise(random)));
            file.U8(Clamp(90 + 100 * u * v + 50 * std::cos(7 * v) + noise(random)));
            file.U8(Clamp(200 - 150 * u + 30 * std::sin(5 * (u + v)) + noise(random)));
        }
        file.Zeros(rowBytes - static_cast<std::size_t>(width) * 3);
    }
    return file.Release();
}

Dib TexturePicture(std::int32_t width, std::int32_t height, std::uint32_t seed) {
    std::mt19937 random(seed);
    Dib dib;
    FillDIBHeader(dib.Header, width, height, 8);
    dib.Colors = RampPalette();
    dib.Pixels.assign(dib.Header.SizeImage, 0);
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* const row = dib.Pixels.data() + DIBPixelOffset(dib.Header, 0, y);
        std::int32_t x = 0;
        while (x < width) {
            const auto value = static_cast<std::uint8_t>(random() % 256);
            // One draw in four gives a single pixel, the others a run of 1 to 40. The length is
            // drawn only in the second case, so the two must stay separate statements after the
            // value.
            const auto run = static_cast<std::int32_t>(random() % 4 == 0 ? 1 : 1 + random() % 40);
            // A run is cut at the row's end and never carries over into the next row.
            for (std::int32_t n = 0; n < run && x < width; ++n) {
                row[x++] = value;
            }
        }
    }
    return dib;
}

namespace {

// `count` bitmaps of width x height: long runs in every other picture, so that its compressed
// body is the smaller one; noise in the others, which stay plain.
void AddBitmaps(PigFileContents& contents, int count, std::uint16_t width, std::uint16_t height) {
    for (int i = 0; i < count; ++i) {
        Dib picture = TexturePicture(width, height, static_cast<std::uint32_t>(i));
        std::mt19937 noise(static_cast<std::uint32_t>(i));
        for (std::size_t p = 0; p < picture.Pixels.size(); ++p) {
            // Even pictures repeat the first pixel of each group of 16: pixel 37 takes pixel 32.
            // Working in place is sound because a group's first pixel is copied onto itself. Odd
            // pictures get noise from 0 to 223.
            picture.Pixels[p] =
                i % 2 == 0 ? picture.Pixels[p / 16 * 16] : static_cast<std::uint8_t>(noise() % 224);
        }
        EncodedTexture encoded = EncodeTextureBody(picture);
        BitmapHeader header;
        header.Name = NameFieldOf(NumberedName('b', i));
        header = header.WithPictureSize(width, height);
        // The flag follows what the encoder chose, not whether i is even, so header and body
        // agree.
        header.Flags = encoded.Compressed ? FlagCompressed : 0;
        // Header and body are appended together, so one index finds both.
        contents.Bitmaps.push_back(header);
        contents.BitmapBodies.push_back(std::move(encoded.Body));
    }
}

} // namespace

std::vector<std::uint8_t> LargePictureFile(int bitmaps) {
    PigFileContents contents;
    AddBitmaps(contents, bitmaps, WideWidth, 200);
    return EncodePigFile(contents);
}

std::vector<Dib> TextureMix(int count, std::uint32_t seed) {
    // Of every 20 pictures: 13 of 64 x 64, 2 of 32 x 32, 1 of 16 x 16, 2 of 128 x 128, one
    // 64 x 128 and one 320 x 200, as the bitmaps of the games' files are spread.
    static constexpr std::array<std::array<std::int32_t, 2>, 20> Sizes = {{
        {64, 64}, {64, 64},   {32, 32}, {64, 64},   {64, 64}, {128, 128}, {64, 64},
        {64, 64}, {16, 16},   {64, 64}, {64, 128},  {64, 64}, {64, 64},   {32, 32},
        {64, 64}, {320, 200}, {64, 64}, {128, 128}, {64, 64}, {64, 64},
    }};
    std::vector<Dib> pictures;
    for (int i = 0; i < count; ++i) {
        // The sizes repeat after 20 pictures: picture 23 takes entry 3, while its seed still
        // differs from that of picture 3.
        const auto& size = Sizes[static_cast<std::size_t>(i) % Sizes.size()];
        pictures.push_back(TexturePicture(size[0], size[1], seed + static_cast<std::uint32_t>(i)));
    }
    return pictures;
}

std::vector<std::uint8_t> ResourceFile(int bitmaps, int sounds) {
    PigFileContents contents;
    AddBitmaps(contents, bitmaps, 64, 64);
    // One generator serves all sounds in turn, so adding sounds leaves the earlier ones unchanged.
    std::mt19937 random(99);
    for (int i = 0; i < sounds; ++i) {
        std::vector<std::uint8_t> samples(18000);
        for (std::size_t s = 0; s < samples.size(); ++s) {
            // The sum stays between 28 and 232, so it fits a byte without Clamp. The pitch rises
            // with i.
            samples[s] = static_cast<std::uint8_t>(
                128 + 100 * std::sin(static_cast<double>(s) * (0.01 + i * 0.001)) +
                static_cast<int>(random() % 5));
        }
        SoundHeader header;
        header.Name = NameFieldOf(NumberedName('s', i));
        header.Length = header.DataLength = static_cast<std::int32_t>(samples.size());
        contents.Sounds.push_back(header);
        contents.SoundBodies.push_back(std::move(samples));
    }
    return EncodePigFile(contents);
}

std::vector<std::uint8_t> LevelFile(int number, std::uint32_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Number 9 starts at 279 & 0xFF = 23 and counts up, wrapping after 255. Numbers 256 apart
        // give equal content.
        bytes[i] = static_cast<std::uint8_t>((static_cast<std::size_t>(number) * 31 + i) & 0xFF);
    }
    return bytes;
}

std::vector<std::uint8_t> HogArchive(int members, std::uint32_t size) {
    testing::HogBuilder archive;
    for (int i = 0; i < members; ++i) {
        archive.Entry(NumberedName('M', i) + ".RDL", LevelFile(i, size));
    }
    return std::move(archive).Bytes();
}

std::string MissionFile(int levels) {
    std::string mission =
        "name = Bench\r\ntype = normal\r\nnum_levels = " + std::to_string(levels) + "\r\n";
    for (int i = 0; i < levels; ++i) {
        // These names must match the ones WriteLevels in MakeInputs.cpp puts together itself for
        // the files on disk.
        mission += NumberedName('L', i) + ".RDL\r\n";
    }
    return mission;
}

} // namespace quorvel::bench
