// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/PictureFile.h"

#include "formats/png/Png.h"
#include "picture/AlphaMapping.h"
#include "picture/ColorMatch.h"
#include "picture/FitPicture.h"
#include "testkit/AppendBytes.h"
#include "testkit/ImageFixtures.h"

#include <gtest/gtest.h>
#include <png.h>

namespace quorvel {
namespace {

using testing::DistinctPalette;
using testing::IndexAt;
using testing::MakeDib;

// A PNG written by the library's own simple writer, as another program would write one.
std::vector<std::uint8_t> WritePng(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                                   const std::vector<std::uint8_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::vector<std::uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

Dib Imported(const std::vector<std::uint8_t>& file, std::int32_t width, std::int32_t height) {
    const Parsed<RgbPicture> picture = ReadImportPicture(file);
    EXPECT_TRUE(picture);
    return FitImportedPicture(*picture, FitChoice{width, height, true, 0, 0}, DistinctPalette())
        .Stored;
}

TEST(PngPicture, ExportThenImportKeepsEveryIndex) {
    const Dib dib = MakeDib(16, 16, [](std::int32_t x, std::int32_t y) {
        return static_cast<std::uint8_t>(y * 16 + x);
    });
    const std::vector<std::uint8_t> png = PictureFileBytes("out.PNG", dib);
    ASSERT_TRUE(IsPngFile(png));
    EXPECT_EQ(Imported(png, 16, 16).Pixels, dib.Pixels);
    // Another path gets the BMP file.
    EXPECT_FALSE(IsPngFile(PictureFileBytes("out.bmp", dib)));
}

// Our palette PNGs as the library reads them on its own: every pixel the colour of its index and
// index 255 alone transparent, at widths whose DIB rows are padded, with runs and without.
TEST(PngPicture, TheLibraryReadsOurFilesBack) {
    const struct Case {
        std::int32_t width, height;
        IndexAt pixel;
    } cases[] = {
        {1, 1, [](std::int32_t, std::int32_t) { return std::uint8_t{255}; }},
        {3, 5, [](std::int32_t x, std::int32_t y) { return static_cast<std::uint8_t>(x + 7 * y); }},
        {64, 64,
         [](std::int32_t x, std::int32_t y) { return static_cast<std::uint8_t>(x < 40 ? 9 : y); }},
        {320, 200,
         [](std::int32_t x, std::int32_t y) {
             return static_cast<std::uint8_t>((x * 31 + y * 17 + x * y) % 256);
         }},
    };
    for (const Case& c : cases) {
        const Dib dib = MakeDib(c.width, c.height, c.pixel);
        const std::vector<std::uint8_t> file = DibPngBytes(dib);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()))
            << image.message;
        EXPECT_EQ(image.format & PNG_FORMAT_FLAG_COLORMAP, PNG_FORMAT_FLAG_COLORMAP);
        image.format = PNG_FORMAT_RGBA;
        std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
            << image.message;
        ASSERT_EQ(image.width, static_cast<png_uint_32>(c.width));
        ASSERT_EQ(image.height, static_cast<png_uint_32>(c.height));
        std::size_t wrong = 0;
        for (std::int32_t y = 0; y < c.height; ++y) {
            for (std::int32_t x = 0; x < c.width; ++x) {
                const std::uint8_t index = c.pixel(x, y);
                const RgbQuad& colour = dib.Colors[index];
                const std::uint8_t* p =
                    rgba.data() + (std::size_t(y) * std::size_t(c.width) + std::size_t(x)) * 4;
                // Of a transparent pixel only the alpha counts.
                const bool right = index == 255 ? p[3] == 0
                                                : p[0] == colour.red && p[1] == colour.green &&
                                                      p[2] == colour.blue && p[3] == 255;
                wrong += !right;
            }
        }
        EXPECT_EQ(wrong, 0u) << c.width << " x " << c.height;
    }
}

TEST(PngPicture, ColourPngsMapByTheNearestColourRule) {
    const ColorTable palette = DistinctPalette();
    // White, a palette colour, black, and palette entry 255's colour.
    const std::vector<RgbQuad> colors = {
        {255, 255, 255, 0}, palette[37], {0, 0, 0, 0}, palette[255]};
    std::vector<std::uint8_t> rgb;
    std::vector<std::uint8_t> rgba;
    std::vector<std::uint8_t> rgb16;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const RgbQuad& c = colors[i];
        rgb.insert(rgb.end(), {c.red, c.green, c.blue});
        // Every other pixel below half alpha.
        rgba.insert(rgba.end(), {c.red, c.green, c.blue, std::uint8_t(i % 2 ? 127 : 128)});
        for (const std::uint8_t v : {c.red, c.green, c.blue}) {
            rgb16.insert(rgb16.end(), {v, v}); // v * 257 in host order: the same both ways
        }
    }
    std::vector<std::uint8_t> expectedRgb;
    for (const RgbQuad& c : colors) {
        expectedRgb.push_back(NearestPaletteIndex(c.red, c.green, c.blue, palette));
    }
    EXPECT_EQ(Imported(WritePng(4, 1, PNG_FORMAT_RGB, rgb), 4, 1).Pixels,
              (std::vector<std::uint8_t>{expectedRgb[0], expectedRgb[1], expectedRgb[2],
                                         expectedRgb[3]}));
    EXPECT_EQ(Imported(WritePng(4, 1, PNG_FORMAT_RGB | PNG_FORMAT_FLAG_LINEAR, rgb16), 4, 1).Pixels,
              Imported(WritePng(4, 1, PNG_FORMAT_RGB, rgb), 4, 1).Pixels);

    const Dib alpha = Imported(WritePng(4, 1, PNG_FORMAT_RGBA, rgba), 4, 1);
    EXPECT_EQ(alpha.Pixels[1], TransparentIndex);
    EXPECT_EQ(alpha.Pixels[3], TransparentIndex);
    EXPECT_EQ(alpha.Pixels[2], NearestPaletteIndex(0, 0, 0, palette, OpaqueEntries));
    // Opaque white takes an opaque entry, never 254 or 255.
    EXPECT_LT(alpha.Pixels[0], 254);
    EXPECT_EQ(alpha.Pixels[0], NearestPaletteIndex(255, 255, 255, palette, OpaqueEntries));

    const std::vector<std::uint8_t> grey = {0, 100, 200, 255};
    const Dib greyDib = Imported(WritePng(4, 1, PNG_FORMAT_GRAY, grey), 4, 1);
    for (std::size_t i = 0; i < grey.size(); ++i) {
        EXPECT_EQ(greyDib.Pixels[i], NearestPaletteIndex(grey[i], grey[i], grey[i], palette));
    }
}

void AppendToVector(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// An interlaced 8-bit RGB file written by the library, pixel (x, y) = (x, y, x ^ y).
std::vector<std::uint8_t> InterlacedPng(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 3);
    std::vector<png_bytep> rows;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.data() + (std::size_t{y} * width + x) * 3;
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x ^ y);
        }
        rows.push_back(pixels.data() + std::size_t{y} * width * 3);
    }
    png_set_write_fn(png, &out, AppendToVector, nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Rows are made as the passes of an interlaced file first reach them; each pixel must still end
// up where its pass put it, for sizes whose passes are empty at one edge too.
TEST(PngPicture, InterlacedFilesGiveEveryPixel) {
    for (const auto& [width, height] : {std::pair{13u, 11u}, {1u, 9u}, {9u, 1u}, {2u, 2u}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const Parsed<RgbPicture> picture = ReadImportPicture(InterlacedPng(width, height));
        ASSERT_TRUE(picture);
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                const RgbQuad& p =
                    picture->At(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
                ASSERT_EQ((std::array{p.red, p.green, p.blue}),
                          (std::array{std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)}))
                    << x << "," << y;
            }
        }
    }
}

TEST(PngPicture, BrokenPngIsRefusedWithTheLibrarysReason) {
    std::vector<std::uint8_t> png =
        PictureFileBytes("x.png", MakeDib(2, 2, [](auto, auto) { return std::uint8_t{1}; }));
    png.resize(40);
    const Parsed<RgbPicture> picture = ReadImportPicture(png);
    EXPECT_FALSE(picture);
    const std::string text = picture ? std::string() : picture.Fault()->Text;
    EXPECT_EQ(text.rfind("This PNG file cannot be read: ", 0), 0u) << text;
}

// A BMP of any header size and compression around `pixels` (already encoded), with `masks` after
// a 40-byte header or inside a larger one.
std::vector<std::uint8_t> Bmp(std::uint32_t headerSize, std::int32_t width, std::int32_t height,
                              std::uint16_t bits, std::uint32_t compression,
                              const std::vector<std::uint32_t>& masks,
                              const std::vector<RgbQuad>& table,
                              const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> info;
    testing::AppendU32(info, headerSize);
    testing::AppendI32(info, width);
    testing::AppendI32(info, height);
    testing::AppendU16(info, 1);
    testing::AppendU16(info, bits);
    testing::AppendU32(info, compression);
    testing::AppendU32(info, static_cast<std::uint32_t>(pixels.size()));
    testing::AppendU32(info, 0);
    testing::AppendU32(info, 0);
    testing::AppendU32(info, static_cast<std::uint32_t>(table.size())); // colours used
    testing::AppendU32(info, 0);
    for (const std::uint32_t mask : masks) {
        testing::AppendU32(info, mask);
    }
    if (info.size() < headerSize) {
        info.resize(headerSize, 0);
    }
    for (const RgbQuad& c : table) {
        info.insert(info.end(), {c.blue, c.green, c.red, 0});
    }
    std::vector<std::uint8_t> out{'B', 'M'};
    const auto offset = static_cast<std::uint32_t>(14 + info.size());
    testing::AppendU32(out, offset + static_cast<std::uint32_t>(pixels.size()));
    testing::AppendU32(out, 0);
    testing::AppendU32(out, offset);
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

RgbPicture Read(const std::vector<std::uint8_t>& file) {
    const Parsed<RgbPicture> picture = ReadImportPicture(file);
    EXPECT_TRUE(picture) << (picture ? std::string() : picture.Fault()->Text);
    return picture ? *picture : RgbPicture{};
}

constexpr RgbQuad Red{0, 0, 255, 0};
constexpr RgbQuad Green{0, 255, 0, 0};
constexpr RgbQuad Blue{255, 0, 0, 0};

TEST(BmpPicture, TodaysEditorsFilesDecode) {
    // 16-bit 565 with bit fields in a 40-byte header, bottom-up: the top row is the second.
    const RgbPicture rgb565 = Read(Bmp(40, 2, 2, 16, 3, {0xF800, 0x07E0, 0x001F}, {},
                                       {0x1F, 0x00, 0xE0, 0x07, 0x00, 0xF8, 0x00, 0x00}));
    EXPECT_EQ(rgb565.Pixels, (std::vector<RgbQuad>{Red, {}, Blue, Green}));
    EXPECT_FALSE(rgb565.HasAlpha);

    // 16-bit without bit fields is 555.
    EXPECT_EQ(Read(Bmp(40, 1, 1, 16, 0, {}, {}, {0x00, 0x7C, 0, 0})).Pixels,
              (std::vector<RgbQuad>{Red}));

    // A version 5 header, 32 bits with an alpha mask, top-down.
    const RgbPicture v5 = Read(Bmp(124, 2, -1, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {},
                                   {0, 0, 255, 255, 255, 0, 0, 0x40}));
    EXPECT_TRUE(v5.HasAlpha);
    EXPECT_EQ(v5.Pixels, (std::vector<RgbQuad>{{0, 0, 255, 255}, {255, 0, 0, 0x40}}));

    // A version 4 header, 32 bits without bit fields: no alpha.
    const RgbPicture v4 = Read(Bmp(108, 1, 1, 32, 0, {}, {}, {10, 20, 30, 0}));
    EXPECT_FALSE(v4.HasAlpha);
    EXPECT_EQ(v4.Pixels, (std::vector<RgbQuad>{{10, 20, 30, 0}}));

    // RLE8, 4 x 3 bottom-up: a run, an end of line, a delta of (1, 1) to the top row and a
    // literal of 3 (padded); skipped pixels take colour 0.
    const std::vector<RgbQuad> table = {{}, Red, Green, Blue};
    const RgbPicture rle8 =
        Read(Bmp(40, 4, 3, 8, 1, {}, table, {4, 1, 0, 0, 0, 2, 1, 1, 0, 3, 2, 3, 2, 0, 0, 1}));
    EXPECT_EQ(rle8.Pixels, (std::vector<RgbQuad>{{},
                                                 Green,
                                                 Blue,
                                                 Green, // the literal
                                                 {},
                                                 {},
                                                 {},
                                                 {}, // skipped by the delta
                                                 Red,
                                                 Red,
                                                 Red,
                                                 Red}));

    // RLE4: a run of 3 alternating nibbles, a literal of 3 (two bytes: no padding).
    const RgbPicture rle4 = Read(Bmp(40, 6, 1, 4, 2, {}, table, {3, 0x12, 0, 3, 0x31, 0x20, 0, 1}));
    EXPECT_EQ(rle4.Pixels, (std::vector<RgbQuad>{Red, Green, Red, Blue, Red, Green}));
}

// A palette in which entry 200 repeats entry 10 and entry 201 differs from entry 11 only in bits
// the halving drops: the colour search sends both to the lower entry.
ColorTable RepeatedColours() {
    ColorTable palette = DistinctPalette();
    palette[200] = palette[10];
    palette[201] = palette[11];
    palette[201].red ^= 1;
    return palette;
}

TEST(BmpPicture, ExportThenImportKeepsEveryIndexWhenTheTableIsTheGamePalette) {
    const ColorTable palette = RepeatedColours();
    const Dib dib = MakeDib(
        16, 16,
        [](std::int32_t x, std::int32_t y) { return static_cast<std::uint8_t>(y * 16 + x); },
        palette);
    const auto imported = [&palette](const std::vector<std::uint8_t>& file) {
        const Parsed<RgbPicture> picture = ReadImportPicture(file);
        EXPECT_TRUE(picture);
        return FitImportedPicture(*picture, FitChoice{16, 16, true, 0, 0}, palette).Stored.Pixels;
    };
    const std::vector<std::uint8_t> bmp = PictureFileBytes("out.bmp", dib);
    EXPECT_EQ(imported(bmp), dib.Pixels);

    // The same file in a version 5 header, top-down: still the game palette's indices.
    std::vector<std::uint8_t> rows;
    for (std::int32_t y = 0; y < 16; ++y) {
        for (std::int32_t x = 0; x < 16; ++x) {
            rows.push_back(dib.PixelAt(x, y));
        }
    }
    EXPECT_EQ(imported(Bmp(124, 16, -16, 8, 0, {}, {palette.begin(), palette.end()}, rows)),
              dib.Pixels);

    // One entry of another colour, or a shorter table: the file is taken by its colours, and the
    // repeated colours go to their first entry.
    Dib recoloured = dib;
    recoloured.Colors[255].blue ^= 0x80;
    std::vector<std::uint8_t> expected = dib.Pixels;
    for (std::uint8_t& index : expected) {
        const RgbQuad& colour = recoloured.Colors[index];
        index = NearestPaletteIndex(colour.red, colour.green, colour.blue, palette);
    }
    EXPECT_EQ(expected[DIBPixelOffset(dib.Header, 8, 12)], 10); // was 200
    EXPECT_EQ(expected[DIBPixelOffset(dib.Header, 9, 12)], 11); // was 201
    EXPECT_EQ(imported(PictureFileBytes("out.bmp", recoloured)), expected);
    std::vector<std::uint8_t> firstRows(rows.begin(), rows.begin() + 16 * 13);
    const std::vector<std::uint8_t> shortTable =
        Bmp(40, 16, -13, 8, 0, {}, {palette.begin(), palette.begin() + 250}, firstRows);
    const Parsed<RgbPicture> picture = ReadImportPicture(shortTable);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->Indices.empty());
    EXPECT_EQ(
        FitImportedPicture(*picture, FitChoice{16, 13, true, 0, 0}, palette).Stored.PixelAt(8, 12),
        10);
}

} // namespace
} // namespace quorvel
