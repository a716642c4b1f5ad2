// SPDX-License-Identifier: GPL-3.0-or-later
// export-all --format png, import-all and replace with the PNG files: the palette indices come
// back unchanged.

#include "common/BinaryFile.h"
#include "editor/core/BodyAccess.h"
#include "editor/core/images/TextureRecord.h"
#include "formats/png/Png.h"
#include "quorvel-cli/Manifest.h"
#include "tests/quorvel-cli/CliFixtures.h"

#include <gtest/gtest.h>

namespace quorvel::cli::test {
namespace {

namespace fs = std::filesystem;

// Sends bitmaps out of a resource file as picture files, puts them back in and compares the file
// before with the file after. The manifest that export-all leaves ties the steps together: it
// gives each file's name and the directory position the file goes back to. Stored bodies are
// compared byte for byte where import-all must leave the other entries alone, decoded pixels where
// replace has encoded the bitmaps anew. An index that changed to another of the same colour fails
// either comparison.
const std::string SamplePig = std::string(QUORVEL_BIN_DIR) + "/sample.pig";
const std::string SampleData = std::string(QUORVEL_BIN_DIR) + "/quorvel.dat";

std::vector<ManifestRow> ManifestOf(const std::string& dir) {
    const std::vector<std::uint8_t> bytes = ReadFile(dir + "/" + ManifestFileName);
    return ParseManifest(std::string(bytes.begin(), bytes.end()), "manifest");
}

// The palette PNG `picture` (a palette file) would be with pixel (0, 0) set to `index`.
std::vector<std::uint8_t> WithFirstPixel(const RgbPicture& picture, std::uint8_t index) {
    Dib dib;
    FillDIBHeader(dib.Header, picture.Width, picture.Height, 8);
    std::copy(picture.Palette.begin(), picture.Palette.end(), dib.Colors.begin());
    // A DIB row is padded to a multiple of 4 bytes: 5 pixels of 8 bits are 40 bits and take 8
    // bytes. The padding stays 0 from the assign below.
    const std::uint32_t rowBytes = DIBRowBytes(static_cast<std::uint32_t>(picture.Width) * 8);
    dib.Pixels.assign(std::size_t{rowBytes} * static_cast<std::size_t>(picture.Height), 0);
    for (std::int32_t y = 0; y < picture.Height; ++y) {
        for (std::int32_t x = 0; x < picture.Width; ++x) {
            // Indices run from the top row down, the DIB's rows from the bottom up. In a 4 x 3
            // picture, pixel (0, 0) has at = 0 and lands at byte (3 - 1 - 0) * 4 + 0 = 8, the
            // start of the last stored row.
            const auto at = static_cast<std::size_t>(y * picture.Width + x);
            dib.Pixels[static_cast<std::size_t>(picture.Height - 1 - y) * rowBytes +
                       static_cast<std::size_t>(x)] = at == 0 ? index : picture.Indices[at];
        }
    }
    return DibPngBytes(dib);
}

// The bytes as they lie in the file, not decoded, so a body that was merely encoded differently
// counts as changed.
std::vector<std::vector<std::uint8_t>> BitmapBodies(const std::string& pig) {
    const ResourceSet set = *ReadPIG(pig);
    BinaryFile file = BinaryFile::OpenRead(pig);
    std::vector<std::vector<std::uint8_t>> bodies;
    for (const TTexture& texture : set.TextureList) {
        bodies.push_back(TextureBody(file, set.DataAreaStart, texture));
    }
    return bodies;
}

TEST(CliPngRoundTrip, UnchangedFilesWriteNothingAndOneChangedPngReplacesOneEntry) {
    const CliWorkspace ws;
    const std::string out = ws.dir.File("export");
    const CliRun exported = ws.Run({"export-all", "--format", "png", ws.pig, out});
    ASSERT_EQ(exported.status, 0) << exported.err;
    std::vector<std::string> names;
    for (const ManifestRow& row : ManifestOf(out)) {
        names.push_back(row.file);
        EXPECT_EQ(IsPngFile(ReadFile(out + "/" + row.file)), row.file.ends_with(".png"));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"wall.png", "anim#1.png", "anim#2.png", "comp.png",
                                               "wide.png", "beep.wav", "wall.wav"}));

    const std::string newPig = ws.dir.File("new.pig");
    // Taken over the whole workspace, so a stray or rewritten file shows up wherever it is.
    const auto before = Snapshot(ws.dir.Path());
    const CliRun quiet = ws.Run({"import-all", ws.pig, out, "-o", newPig});
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "No exported file has changed; " + newPig + " not written\n");
    EXPECT_EQ(Snapshot(ws.dir.Path()), before);

    const auto read = ReadPngPicture(ReadFile(out + "/wall.png"));
    const RgbPicture& wall = *read;
    // Flipping one bit gives an index that surely differs and still fits a byte: 0x05 becomes
    // 0x45.
    const std::uint8_t changed = static_cast<std::uint8_t>(wall.Indices[0] ^ 0x40);
    WriteFile(out + "/wall.png", WithFirstPixel(wall, changed));
    const CliRun run = ws.Run({"import-all", ws.pig, out, "-o", newPig});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Replaced bitmap wall (@0) from " + out + "/wall.png\n1 entry replaced; " +
                           newPig + " written\n");
    std::vector<std::vector<std::uint8_t>> expected = BitmapBodies(ws.pig);
    // This works because wall's body is stored plain, its first byte being pixel (0, 0); in a
    // compressed body that byte need not be a pixel.
    expected[0][0] = changed;
    EXPECT_EQ(BitmapBodies(newPig), expected);
}

// The decoded pixels of every bitmap, by directory position.
std::vector<std::vector<std::uint8_t>> BitmapPixels(const std::string& pig) {
    const ResourceSet set = *ReadPIG(pig);
    std::vector<std::vector<std::uint8_t>> pixels;
    for (const TTexture& texture : set.TextureList) {
        // Pixels holds indices, so the colours passed here have no bearing on the result. A fault
        // reported while decoding fails the test even if both files give the same pixels.
        pixels.push_back(BuildTextureDIB(set.PigFile(), set.DataAreaStart, texture, TestColors(),
                                         [](const std::string& text) { ADD_FAILURE() << text; })
                             .Pixels);
    }
    return pixels;
}

// Every bitmap replaced from its own exported file (a palette PNG or an 8-bit BMP) keeps its
// pixels, index for index, even where two palette entries have the same colour; the body is
// encoded anew, plain or compressed, whichever is smaller, so the stored bytes may change their
// encoding only.
void ExpectBodiesComeBack(const std::string& pig, const std::string& data, const TempDir& dir,
                          const std::string& format) {
    const std::string out = dir.File("export");
    const CliRun exported = RunCli({"--data", data, "export-all", "--format", format, pig, out});
    ASSERT_EQ(exported.status, 0) << exported.err;
    std::vector<std::string> args = {"--data", data, "replace", pig};
    for (const ManifestRow& row : ManifestOf(out)) {
        if (row.file.ends_with("." + format)) {
            // A single replace command gets two arguments for each bitmap. The position names the
            // entry without doubt, where a name might not: in the built file wall is both a bitmap
            // and a sound.
            args.push_back("@" + std::to_string(row.index));
            args.push_back(out + "/" + row.file);
        }
    }
    // The first four arguments are the option, its value, the command and the file; with nothing
    // after them no bitmap would be put to the test.
    ASSERT_GT(args.size(), 4u);
    const std::string newPig = dir.File("new.pig");
    args.insert(args.end(), {"-o", newPig});
    const CliRun run = RunCli(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto before = BitmapPixels(pig);
    const auto after = BitmapPixels(newPig);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_TRUE(after[i] == before[i]) << "bitmap @" << i;
    }
}

TEST(CliPngRoundTrip, EveryBitmapOfTheBuiltFileComesBackWithItsPixels) {
    for (const std::string format : {"png", "bmp"}) {
        SCOPED_TRACE(format);
        // Each format gets its own workspace: in a shared one the second export would meet the
        // first one's .wav files and refuse to overwrite them.
        const CliWorkspace ws;
        ExpectBodiesComeBack(ws.pig, ws.data, ws.dir, format);
    }
}

TEST(CliPngRoundTrip, EveryBitmapOfTheSampleComesBackWithItsPixels) {
    for (const std::string format : {"png", "bmp"}) {
        SCOPED_TRACE(format);
        const TempDir dir;
        ExpectBodiesComeBack(SamplePig, SampleData, dir, format);
    }
}

} // namespace
} // namespace quorvel::cli::test
