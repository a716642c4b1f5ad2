// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared pieces of the quorvel-cli tests: running the program in-process, a small data file and
// resource file built in code, and a snapshot of a directory to show that nothing changed.

#include "editor/core/ProgramData.h"
#include "editor/core/images/TextureRecord.h"
#include "formats/bmp/BmpExport.h"
#include "formats/bmp/RgbPicture.h"
#include "picture/FitPicture.h"
#include "quorvel-cli/QuorvelCli.h"
#include "testkit/ImageFixtures.h"
#include "testkit/PigBuilder.h"
#include "testkit/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel::cli::test {

using quorvel::testing::ReadFile;
using quorvel::testing::TempDir;
using quorvel::testing::WriteFile;

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;

    // The lines of standard error.
    std::vector<std::string> ErrLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

inline CliRun RunCli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    CliRun run;
    run.status = RunQuorvelCli(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// A palette whose 256 colours all differ after halving, so that every exported colour maps back
// to its own index.
inline Palette DistinctGamePalette() {
    Palette palette{};
    for (std::size_t i = 0; i < 256; ++i) {
        palette[i * 3] = static_cast<std::uint8_t>(i % 64);
        palette[i * 3 + 1] = static_cast<std::uint8_t>((i / 64) * 20);
        palette[i * 3 + 2] = static_cast<std::uint8_t>((i * 7) % 64);
    }
    return palette;
}

inline std::vector<std::uint8_t> TestDataFile() {
    const std::vector<DescriptionRecord> sounds = {
        DescriptionRecord::Make("", '?', "Unknown sound"),
        DescriptionRecord::Make("beep", 'F', "A beep")};
    std::vector<DescriptionRecord> bitmaps = {DescriptionRecord::Make("", '?', "Unknown bitmap")};
    // Records 1 to 8 are name prefixes.
    bitmaps.push_back(DescriptionRecord::Make("an", 'E', "Animated thing"));
    for (int i = 2; i <= 8; ++i) {
        bitmaps.push_back(DescriptionRecord::Make("zz" + std::to_string(i), '?', "Unused prefix"));
    }
    bitmaps.push_back(DescriptionRecord::Make("wall", 'T', "Plain wall"));
    return EncodeProgramData(sounds, bitmaps, DistinctGamePalette());
}

inline ColorTable TestColors() {
    return GameColorTableOf(DistinctGamePalette());
}

// Entries worth telling apart: a plain picture, a two-frame animation, a compressed picture
// (decodes to 5, 0xF0), a 320-wide picture, an odd-length sound and a sound named like a bitmap.
inline quorvel::testing::PigBuilder TestPig() {
    using namespace quorvel::testing;
    PigBuilder pig;
    pig.bitmaps.push_back(Bitmap("wall", 4, 3, PatternBody(12, 1)));
    pig.bitmaps.push_back(Bitmap("anim", 2, 2, PatternBody(4, 2), 0, 64));
    pig.bitmaps.push_back(Bitmap("anim", 2, 2, PatternBody(4, 3), 0, 65));
    pig.bitmaps.push_back(
        Bitmap("comp", 2, 1, quorvel::testing::CompressedBody({4}, {0x05, 0xE1, 0xF0, 0xE0}), 8));
    PigBitmap wide = Bitmap("wide", 64, 2, PatternBody(640, 4), 0, 0x80);
    pig.bitmaps.push_back(wide);
    pig.sounds.push_back(Sound("beep", PatternBody(11, 5)));
    pig.sounds.push_back(Sound("wall", PatternBody(20, 6)));
    return pig;
}

// TestPig as the free version's file stores sounds: packed, 4 bits a sample, around the plain
// ones: laser01 (21 samples, @5), beep (@6), wall (@7), laser02 (8 samples, @8).
inline quorvel::testing::PigBuilder PackedSoundPig() {
    using namespace quorvel::testing;
    PigBuilder pig = TestPig();
    pig.sounds.insert(pig.sounds.begin(), PackedSound("laser01", 21, 8));
    pig.sounds.push_back(PackedSound("laser02", 8, 9));
    return pig;
}

// TestPig as a version 1.4 file with a high-resolution picture: hires, 640 x 2 plain, at @5.
inline quorvel::testing::PigBuilder HighResolutionPig() {
    using namespace quorvel::testing;
    PigBuilder pig = TestPig();
    pig.leading.assign(10000, 0x33);
    pig.bitmaps.push_back(Bitmap("hires", HighResWidthByte, 2, PatternBody(1280, 7), 0, FrameWide));
    return pig;
}

// A working directory with the data file "test.dat" and the resource file "test.pig", and no
// game archive beside it: the colours are the data file's, taken without the warning (--quiet).
struct CliWorkspace {
    TempDir dir;
    std::string data = dir.File("test.dat");
    std::string pig = dir.File("test.pig");

    CliWorkspace() {
        WriteFile(data, TestDataFile());
        WriteFile(pig, TestPig().Build());
    }

    CliRun Run(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--data", data, "--quiet"});
        return RunCli(args);
    }
};

// Every file below `root` with its bytes.
inline std::map<std::string, std::vector<std::uint8_t>>
Snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[entry.path().string()] = ReadFile(entry.path().string());
        }
    }
    return files;
}

// A 24-bit BMP whose colours change across the picture.
inline std::vector<std::uint8_t> GradientBmp(std::int32_t width, std::int32_t height) {
    quorvel::testing::BmpFile bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bits = 24;
    bmp.pixel = [](std::int32_t x, std::int32_t y) {
        return static_cast<std::uint32_t>((x * 37 % 256) << 16 | (y * 53 % 256) << 8 |
                                          ((x + y) * 11 % 256));
    };
    return bmp.Bytes();
}

// The picture that the import dialog's OK makes of `bmp` with `choice`.
inline Dib FittedPicture(const std::vector<std::uint8_t>& bmp, const FitChoice& choice) {
    const Parsed<RgbPicture> picture = ReadBmpPicture(std::span(bmp));
    return FitImportedPicture(*picture, choice, TestColors()).Stored;
}

// What the Image Manager exports for a bitmap replaced by `fitted`: its pixels, in a DIB whose
// row padding is the decoder's fill value.
inline std::vector<std::uint8_t> ReplacedBitmapExport(const Dib& fitted) {
    TTexture texture;
    ReplaceTexture(texture, fitted);
    const Dib decoded = BuildTextureDIB(*texture.ReplacementData, texture.Width, texture.Height,
                                        texture.Compressed(), fitted.Colors)
                            .Value;
    for (std::int32_t y = 0; y < fitted.Header.Height; ++y) {
        for (std::int32_t x = 0; x < fitted.Header.Width; ++x) {
            if (decoded.PixelAt(x, y) != fitted.PixelAt(x, y)) {
                ADD_FAILURE() << "pixel " << x << ", " << y << " changed in the body";
            }
        }
    }
    return DIBFileBytes(decoded);
}

} // namespace quorvel::cli::test
