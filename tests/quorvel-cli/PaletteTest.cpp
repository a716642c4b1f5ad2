// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of every command: the game's archive beside the resource file, a palette chosen
// with --palette, else the data file's palette with one warning; and the bitmaps' indices, which
// no palette changes.

#include "editor/core/BodyAccess.h"
#include "testkit/ChildProcess.h"
#include "testkit/HogBuilder.h"
#include "tests/quorvel-cli/CliFixtures.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quorvel::cli::test {
namespace {

namespace fs = std::filesystem;
using quorvel::testing::GameHog;
using quorvel::testing::HogBuilder;

// A palette unlike the test data file's, every entry its own colour.
Palette GamePalette(std::uint8_t seed) {
    Palette palette{};
    for (std::size_t i = 0; i < 256; ++i) {
        palette[i * 3] = static_cast<std::uint8_t>((i * 3 + seed) % 64);
        palette[i * 3 + 1] = static_cast<std::uint8_t>((i / 4 + seed) % 64);
        palette[i * 3 + 2] = static_cast<std::uint8_t>((i % 4) * 16 + seed % 16);
    }
    return palette;
}

std::vector<std::uint8_t> Bytes(const Palette& palette) {
    return {palette.begin(), palette.end()};
}

// The colour table and the indices of an exported 8-bit BMP file: 256 entries of blue, green,
// red, 0 behind the 14-byte file header and the 40-byte picture header.
ColorTable ColoursOf(const std::string& bmp) {
    const std::vector<std::uint8_t> bytes = ReadFile(bmp);
    ColorTable colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::size_t at = 14 + 40 + 4 * i;
        colours[i] = RgbQuad{bytes.at(at), bytes.at(at + 1), bytes.at(at + 2), bytes.at(at + 3)};
    }
    return colours;
}
// Top row first; the file stores the rows bottom up, each padded to 4 bytes.
std::vector<std::uint8_t> IndicesOf(const std::string& bmp) {
    const std::vector<std::uint8_t> bytes = ReadFile(bmp);
    const auto u32 = [&](std::size_t at) {
        return std::uint32_t{bytes.at(at)} | std::uint32_t{bytes.at(at + 1)} << 8 |
               std::uint32_t{bytes.at(at + 2)} << 16 | std::uint32_t{bytes.at(at + 3)} << 24;
    };
    const std::size_t pixels = u32(10);
    const std::size_t width = u32(18);
    const std::size_t height = u32(22);
    const std::size_t row = (width + 3) / 4 * 4;
    std::vector<std::uint8_t> indices;
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            indices.push_back(bytes.at(pixels + (height - 1 - y) * row + x));
        }
    }
    return indices;
}

std::string FallbackWarning(const std::string& pig, const std::string& data) {
    return "quorvel-cli: warning: no palette of the game found beside " + pig +
           ": the colours are the data file's palette (" + data +
           "); --palette with the game's DESCENT.HOG or a palette file gives the game's\n";
}

// The resource file in the game's folder, beside its archive; the data file is elsewhere.
struct GameFolder {
    CliWorkspace ws;
    std::string folder = ws.dir.File("game/");
    std::string pig = folder + "descent.pig";
    std::string hog = folder + "DESCENT.HOG";
    Palette palette = GamePalette(5);

    GameFolder() {
        fs::create_directory(folder);
        fs::copy_file(ws.pig, pig);
        WriteFile(hog, GameHog(palette, 34 * 256));
    }
};

TEST(CliPalette, TheGamesArchiveBesideGivesTheColoursOfADataFileBuiltFromIt) {
    const GameFolder game;
    const std::string beside = game.ws.dir.File("beside.bmp");
    const CliRun run = RunCli({"--data", game.ws.data, "export", game.pig, "wall", beside});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ColoursOf(beside), GameColorTableOf(game.palette));

    // The data file built from that archive's palette, and the file without the archive beside.
    const std::string built = game.ws.dir.File("built.dat");
    const quorvel::testing::ProcessResult mkdat = quorvel::testing::RunProgram(
        {QUORVEL_MKDAT, "--hog", game.hog, QUORVEL_DESCRIPTIONS, built});
    ASSERT_EQ(mkdat.status, 0) << mkdat.err;
    const std::string fromData = game.ws.dir.File("data.bmp");
    ASSERT_EQ(RunCli({"--data", built, "--quiet", "export", game.ws.pig, "wall", fromData}).status,
              0);
    EXPECT_EQ(ReadFile(beside), ReadFile(fromData));

    const CliRun info = RunCli({"--data", game.ws.data, "info", game.pig});
    EXPECT_NE(info.out.find("\nPalette: the game's palette, palette.256 of " + game.hog +
                            " beside the resource file\n"),
              std::string::npos)
        << info.out;
    EXPECT_EQ(info.err, "");
}

TEST(CliPalette, WithoutTheGamesArchiveOneWarningLineAndTheDataFilesColours) {
    const CliWorkspace ws;
    const std::string out = ws.dir.File("wall.bmp");
    const CliRun run = RunCli({"--data", ws.data, "export", ws.pig, "wall", out});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, FallbackWarning(ws.pig, ws.data));
    EXPECT_EQ(ColoursOf(out), TestColors());
    for (const auto& args :
         {std::vector<std::string>{"--data", ws.data, "--quiet", "export", ws.pig, "wall", out},
          std::vector<std::string>{"export", "--data", ws.data, ws.pig, "wall", out, "--quiet"},
          // A sound needs no palette: nothing to warn of.
          std::vector<std::string>{"--data", ws.data, "export", ws.pig, "beep",
                                   ws.dir.File("b.wav")}}) {
        const CliRun quiet = RunCli(args);
        EXPECT_EQ(quiet.status, 0) << quiet.err;
        EXPECT_EQ(quiet.err, "") << args[3];
    }
}

TEST(CliPalette, AChosenFileOrArchiveWinsAndEveryRefusalIsNamed) {
    const GameFolder game;
    const CliWorkspace& ws = game.ws;
    const Palette chosen = GamePalette(9);
    const std::string file = ws.dir.File("chosen.256");
    const std::string archive = ws.dir.File("mine.hog");
    WriteFile(file, Bytes(chosen));
    WriteFile(archive, GameHog(chosen));
    const std::string brokenFolder = ws.dir.File("broken/");
    fs::create_directory(brokenFolder);
    fs::copy_file(ws.pig, brokenFolder + "descent.pig");
    WriteFile(brokenFolder + "descent.hog",
              HogBuilder().Entry("palette.256", std::vector<std::uint8_t>(700, 1)).Bytes());
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::string pig;
        Palette colours;  // of the export
        std::string err;  // standard error
        std::string info; // the palette line of info
    };
    const Case cases[] = {
        {"a palette file",
         {"--palette", file},
         game.pig,
         chosen,
         "",
         "Palette: the chosen palette, " + file},
        {"an archive",
         {"--palette=" + archive},
         game.pig,
         chosen,
         "",
         "Palette: the chosen palette, palette.256 of " + archive},
        {"a chosen file that is gone: said, then the game's archive",
         {"--palette", ws.dir.File("gone.256")},
         game.pig,
         game.palette,
         "quorvel-cli: warning: " + ws.dir.File("gone.256") + ": File not found\n",
         "Palette: the game's palette, palette.256 of " + game.hog + " beside the resource file"},
        {"the game's archive with a short palette: said, then the data file's palette",
         {},
         brokenFolder + "descent.pig",
         DistinctGamePalette(),
         "quorvel-cli: warning: " + brokenFolder +
             "descent.hog: member palette.256: a palette needs 768 bytes, this one has 700\n" +
             FallbackWarning(brokenFolder + "descent.pig", ws.data),
         "Palette: the data file's palette (" + ws.data +
             "): no palette of the game beside the resource file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = ws.dir.File("out.bmp");
        std::vector<std::string> args = {"--data", ws.data};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"export", c.pig, "wall", out});
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(ColoursOf(out), GameColorTableOf(c.colours));
        args.erase(args.end() - 4, args.end());
        args.insert(args.end(), {"info", c.pig});
        const CliRun info = RunCli(args);
        EXPECT_NE(info.out.find("\n" + c.info + "\n"), std::string::npos) << info.out;
    }
    EXPECT_EQ(RunCli({"--palette", "export", game.pig}).status, 2);
}

// The indices are the bitmap's, the colours the palette's: a replacement mapped under one palette
// and exported under another keeps every index.
TEST(CliPalette, AReplacementUnderOnePaletteExportsIndexExactUnderAnother) {
    const GameFolder game;
    const CliWorkspace& ws = game.ws;
    const std::string other = ws.dir.File("other.256");
    WriteFile(other, Bytes(GamePalette(40)));
    WriteFile(ws.dir.File("in.bmp"), GradientBmp(40, 30));
    const std::string replaced = ws.dir.File("replaced.pig");
    ASSERT_EQ(ws.Run({"replace", game.pig, "wall", ws.dir.File("in.bmp"), "-o", replaced}).status,
              0);
    // Written beside the game's archive: the mapping was in the game's palette.
    fs::rename(replaced, game.folder + "replaced.pig");
    const std::string underGame = ws.dir.File("game.bmp");
    const std::string underOther = ws.dir.File("other.bmp");
    ASSERT_EQ(ws.Run({"export", game.folder + "replaced.pig", "wall", underGame}).status, 0);
    ASSERT_EQ(
        ws.Run({"--palette", other, "export", game.folder + "replaced.pig", "wall", underOther})
            .status,
        0);
    EXPECT_EQ(ColoursOf(underOther), GameColorTableOf(GamePalette(40)));
    EXPECT_EQ(IndicesOf(underOther), IndicesOf(underGame));
    // And they are the fit's in the game's palette, where the replacement was made.
    const Dib fitted =
        FitImportedPicture(*ReadBmpPicture(GradientBmp(40, 30)), FitChoice{.Width = 4, .Height = 3},
                           GameColorTableOf(game.palette))
            .Stored;
    for (std::int32_t y = 0; y < 3; ++y) {
        for (std::int32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(IndicesOf(underOther).at(std::size_t(y * 4 + x)), fitted.PixelAt(x, y));
        }
    }
}

// Files exported in one palette and put back where another is in use are unchanged, BMP and PNG
// alike, so that import-all writes nothing; an edited one is still put back.
TEST(CliPalette, ImportAllTakesFilesExportedInAnotherPaletteAsUnchanged) {
    const GameFolder game;
    const CliWorkspace& ws = game.ws;
    for (const char* format : {"bmp", "png"}) {
        SCOPED_TRACE(format);
        const std::string dir = ws.dir.File(std::string("art-") + format);
        // Exported away from the game's archive: in the data file's palette.
        ASSERT_EQ(ws.Run({"export-all", "--format", format, ws.pig, dir}).status, 0);
        const CliRun same = ws.Run({"import-all", game.pig, dir, "-o", ws.dir.File("new.pig")});
        EXPECT_EQ(same.status, 0) << same.err;
        EXPECT_EQ(same.out,
                  "No exported file has changed; " + ws.dir.File("new.pig") + " not written\n");
    }
    // One pixel of the wall changed (the last byte of its first stored row: bottom row, x 3).
    std::vector<std::uint8_t> edited = ReadFile(ws.dir.File("art-bmp/wall.bmp"));
    edited[14 + 40 + 1024 + 3] ^= 1;
    WriteFile(ws.dir.File("art-bmp/wall.bmp"), edited);
    const CliRun put =
        ws.Run({"import-all", game.pig, ws.dir.File("art-bmp"), "-o", ws.dir.File("new.pig")});
    EXPECT_EQ(put.status, 0) << put.err;
    EXPECT_NE(put.out.find("1 entry replaced"), std::string::npos) << put.out;
}

// With the data file the build makes (its white is entry 215, and entry 255 is white as well), a
// cut-out past the picture's edge stores the transparent index there and sets the T flag.
TEST(CliReplace, ACutOutPastTheEdgeIsTransparentWithTheBundledDataFile) {
    const CliWorkspace ws;
    const std::string bundled = std::string(QUORVEL_BIN_DIR) + "/quorvel.dat";
    WriteFile(ws.dir.File("in.bmp"), GradientBmp(2, 2));
    const std::string out = ws.dir.File("new.pig");
    const CliRun run = RunCli({"--data", bundled, "--quiet", "replace", ws.pig, "wall",
                               ws.dir.File("in.bmp"), "--offset", "1,1", "-o", out});
    ASSERT_EQ(run.status, 0) << run.err;
    const ResourceSet set = *ReadPIG(out);
    const TTexture& wall = set.TextureList[0];
    EXPECT_TRUE(wall.Transparent());
    const Dib stored = BuildTextureDIB(set.PigFile(), set.DataAreaStart, wall, TestColors(),
                                       [](const std::string& fault) { ADD_FAILURE() << fault; });
    for (std::int32_t y = 0; y < 3; ++y) {
        for (std::int32_t x = 0; x < 4; ++x) {
            if (x == 0 && y == 0) {
                EXPECT_NE(stored.PixelAt(x, y), TransparentIndex);
            } else {
                EXPECT_EQ(stored.PixelAt(x, y), TransparentIndex) << x << "," << y;
            }
        }
    }
    const CliRun list = RunCli({"--data", bundled, "list", out});
    EXPECT_NE(list.out.find("bitmap  wall      0      4 x 3             T--"), std::string::npos)
        << list.out;
}

} // namespace
} // namespace quorvel::cli::test
