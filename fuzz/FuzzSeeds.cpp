// SPDX-License-Identifier: GPL-3.0-or-later
// fuzz_seeds DIR: writes the seed inputs of every fuzz target into DIR/<target>/, each folder made
// anew. Every seed is a small file made by the project's own writers (the HOG header, the mission
// lines, the texture encoder, the BMP and WAV exports, the program data file's encoder, the
// settings writer, the manifest) or by the builders the tests make their fixtures with, so that
// each target starts from inputs its reader accepts and every seed can be rebuilt from source.

#include "editor/core/EditorSettings.h"
#include "editor/core/IniFile.h"
#include "editor/core/ProgramData.h"
#include "editor/tools/DescriptionSource.h"
#include "editor/tools/PaletteSource.h"
#include "formats/bmp/BmpExport.h"
#include "formats/msn/Mission.h"
#include "formats/pig/TextureBody.h"
#include "formats/wav/SoundWav.h"
#include "fuzz/CliFuzzSet.h"
#include "quorvel-cli/ExportNames.h"
#include "quorvel-cli/Manifest.h"
#include "testkit/DsndBuilder.h"
#include "testkit/HamBuilder.h"
#include "testkit/HogBuilder.h"
#include "testkit/ImageFixtures.h"
#include "testkit/PigBuilder.h"
#include "testkit/PogBuilder.h"
#include "testkit/TempDir.h"
#include "testkit/WavFixtures.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace formats = quorvel::formats;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Seed {
    std::string name;
    Bytes bytes;
};

Bytes TextBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// HOG archives.

// Entries as the level packer writes them: one header reused for all of them, so a short name
// leaves the tail of a longer one in its field.
quorvel::testing::HogBuilder PackerHog() {
    return quorvel::testing::HogBuilder(quorvel::testing::HogNameFields::OneHeaderReused);
}

std::vector<Seed> HogSeeds() {
    const Bytes levels = PackerHog()
                             .Entry("LONGNAME1.RDL", "long level")
                             .Entry("A.RDL", "")
                             .Entry("LEVEL02.RDL", "level two")
                             .Bytes();
    const Bytes cut(levels.begin(), levels.end() - 4); // ends inside the last entry's data
    return {{"empty.hog", PackerHog().Bytes()}, {"levels.hog", levels}, {"cut.hog", cut}};
}

// The splitter's seeds add member names that it must refuse or take as a path, and the names of
// the archive its fuzz target splits and of the log beside it (F.HOG, F.LOG).
std::vector<Seed> SplitterSeeds() {
    std::vector<Seed> seeds = HogSeeds();
    seeds.push_back(
        {"paths.hog", PackerHog().Entry("SUB\\X.RDL", "x").Entry("..\\UP.RDL", "").Bytes()});
    seeds.push_back({"self.hog", PackerHog().Entry("F.LOG", "log").Entry("f.hog", "hog").Bytes()});
    return seeds;
}

// Mission files.

std::string MissionText(std::string_view lineEnd) {
    const std::string lines[] = {
        formats::MissionNameLine("Example"),
        formats::MissionTypeLine(false),
        formats::MissionLevelCountLine(3),
        "LEVEL01.RDL",
        "LEVEL02.RDL",
        "LEVEL03.RDL",
        formats::MissionSecretCountLine(1),
        formats::MissionSecretLine("SECRET1.RDL", 2),
    };
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += lineEnd;
    }
    return text;
}

std::vector<Seed> MissionSeeds() {
    // A name line with a dot among its first 12 characters reads as a level line; a directory
    // prefix puts a level's dot beyond them; a line longer than the reader's piece goes on as the
    // next line.
    const std::string odd = formats::MissionNameLine("A.B mission") + "\r\n" +
                            "levels\\LEVEL01.RDL\r\n" + std::string(140, 'x') + ".RDL\r\n" +
                            "LEVEL01.RDL\tcomment\r\n\r\n\r\nlast.rdl";
    return {{"written.msn", TextBytes(MissionText(formats::MissionLineEnd))},
            {"lf.msn", TextBytes(MissionText("\n"))},
            {"cr.msn", TextBytes(MissionText("\r"))},
            {"odd.msn", TextBytes(odd)}};
}

// PIG resource files.

quorvel::testing::PigBitmap EncodedBitmap(std::string name, const quorvel::Dib& dib,
                                          std::uint8_t frame = 0) {
    const quorvel::EncodedTexture encoded = quorvel::EncodeTextureBody(dib);
    std::uint8_t flags = encoded.Compressed ? quorvel::FlagCompressed : 0;
    flags |= encoded.Transparent ? quorvel::FlagTransparent : 0;
    flags |= encoded.SeeThrough ? quorvel::FlagSeeThrough : 0;
    return quorvel::testing::Bitmap(std::move(name), static_cast<std::uint8_t>(dib.Header.Width),
                                    static_cast<std::uint8_t>(dib.Header.Height), encoded.Body,
                                    flags, frame);
}

quorvel::testing::PigBuilder SmallPig() {
    using quorvel::testing::MakeDib;
    // Rows of one colour with a transparent and a see-through edge: a compressed body.
    const auto edged = [](int x, int) {
        if (x < 2) {
            return quorvel::TransparentIndex;
        }
        return x > 21 ? quorvel::SeeThroughIndex : std::uint8_t{7};
    };
    quorvel::testing::PigBuilder pig;
    pig.bitmaps = {
        EncodedBitmap("metl001", MakeDib(4, 3, [](int x, int y) { return x * 16 + y; })),
        EncodedBitmap("sprite", MakeDib(24, 4, edged)),
        EncodedBitmap("door01", MakeDib(2, 2, [](int x, int) { return x; }), quorvel::FrameFirst),
        EncodedBitmap("door01", MakeDib(2, 2, [](int, int y) { return y; }),
                      quorvel::FrameFirst + 1),
    };
    pig.sounds = {quorvel::testing::Sound("laser01", quorvel::testing::PatternBody(16, 3)),
                  quorvel::testing::PackedSound("explode", 9, 5)};
    return pig;
}

// The later game's: a frame's name with its digit behind the NUL, a width past 255 in the size
// extension, a body with 16-bit row sizes.
quorvel::testing::PigBuilder LaterPig() {
    using quorvel::testing::LaterBitmap;
    const auto runs = [](int x, int y) { return static_cast<std::uint8_t>((x / 3 + y) % 9); };
    quorvel::testing::PigBuilder pig;
    pig.layout = quorvel::HeaderLayout::LaterGame;
    pig.bitmaps.push_back(LaterBitmap("mtrl01", 4, 2, quorvel::testing::PatternBody(8, 1), 0, 64));
    pig.bitmaps.push_back(LaterBitmap("mtrl01", 4, 2, quorvel::testing::PatternBody(8, 2), 16, 65));
    pig.bitmaps.back().nameField = quorvel::NameField{'m', 't', 'r', 'l', '0', '1', '\0', '1'};
    pig.bitmaps.push_back(LaterBitmap("wide", 300, 2,
                                      quorvel::testing::CodedBody(300, 2, runs, true),
                                      quorvel::FlagCompressed | quorvel::FlagWideRowSizes));
    pig.bitmaps.push_back(LaterBitmap("tall", 2, 260, quorvel::testing::PatternBody(520, 3)));
    return pig;
}

std::vector<Seed> PigSeeds() {
    quorvel::testing::PigBuilder version10 = SmallPig();
    quorvel::testing::PigBuilder version14 = SmallPig();
    // A version 1.4 file announces itself by a directory offset of at least 10,000.
    version14.leading.assign(quorvel::Version14Threshold, 0);
    return {{"version10.pig", version10.Build()},
            {"version14.pig", version14.Build()},
            {"later.pig", LaterPig().Build()}};
}

// The program data file.

std::vector<Seed> ProgramDataSeeds() {
    std::string source = "[sounds]\n"
                         "*       ?  Sound without description\n"
                         "laser01 W  Laser shot\n"
                         "[bitmaps]\n"
                         "*       ?  Bitmap without description\n";
    for (const char* prefix : {"door", "metl", "rbot", "ceil", "floor", "pwr", "cock", "exp"}) {
        source += std::string(prefix) + "* T  Prefix " + prefix + "\n";
    }
    source += "metl001 T  Metal wall\n";
    const quorvel::tools::DescriptionTables tables =
        quorvel::tools::ParseDescriptionSource(source, "seed");
    return {{"small.dat", quorvel::EncodeProgramData(tables.SoundDescs, tables.BitmapDescs,
                                                     quorvel::tools::OwnPalette())}};
}

// Texture bodies: width (2 bytes), height, compressed flag, then the body.

Seed TextureBodySeed(std::string name, const quorvel::Dib& dib) {
    const quorvel::EncodedTexture encoded = quorvel::EncodeTextureBody(dib);
    const auto width = static_cast<std::uint16_t>(dib.Header.Width);
    Bytes bytes = {static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
                   static_cast<std::uint8_t>(dib.Header.Height),
                   static_cast<std::uint8_t>(encoded.Compressed ? 1 : 0)};
    bytes.insert(bytes.end(), encoded.Body.begin(), encoded.Body.end());
    return {std::move(name), bytes};
}

std::vector<Seed> TextureBodySeeds() {
    using quorvel::testing::MakeDib;
    return {TextureBodySeed("plain.body", MakeDib(5, 3, [](int x, int y) { return x * 40 + y; })),
            TextureBodySeed("runs.body",
                            MakeDib(70, 3, [](int x, int y) { return x < 40 ? y : 250; }))};
}

// Texture patches: a plain body, a compressed one and one with 16-bit row sizes.

std::vector<Seed> TexturePatchSeeds() {
    using quorvel::testing::PogBitmap;
    const Bytes patch =
        quorvel::testing::PogBuilder()
            .Bitmap(PogBitmap(2).Size(3, 2).Body(quorvel::testing::PatternBody(6, 1)))
            .Bitmap(PogBitmap(9).Size(8, 4).Flags(8).Body(quorvel::testing::CompressedBody(20, 2)))
            .Bitmap(PogBitmap(300).Size(300, 2).Flags(8 | 32).Body(
                quorvel::testing::CompressedBody(12, 3)))
            .Bytes();
    return {{"three.pog", patch}};
}

// The later game's data files, both versions, and a sound file.

std::vector<Seed> GameDataSeeds() {
    using quorvel::testing::PatternBody;
    quorvel::testing::HamBuilder ham;
    ham.textures = {1, 2, 0};
    ham.animationClips = {{3, 4}};
    ham.effectClips = {{5}};
    ham.doorClips = {{0, 1}};
    ham.gauges = {6};
    ham.highResGauges = {7};
    ham.objectBitmaps = {8};
    ham.cockpits = {9};
    ham.soundArea = {{"laser", PatternBody(12, 1)}, {"door", PatternBody(5, 2)}};
    quorvel::testing::HamBuilder version3 = ham;
    version3.version = 3;
    return {{"version2.ham", ham.Bytes()}, {"version3.ham", version3.Bytes()}};
}

std::vector<Seed> SoundFileSeeds() {
    using quorvel::testing::PatternBody;
    return {{"two.s11", quorvel::testing::SoundFileBytes(
                            {{"laser", PatternBody(10, 1)}, {"boom", PatternBody(3, 2)}})}};
}

// BMP files.

// An RLE8 file of a few bytes that declares a large picture and ends it at once (every pixel
// colour 0): one beyond the import's limit, one at it.
std::vector<std::uint8_t> EmptyRle8Bmp(std::uint32_t width, std::uint32_t height) {
    quorvel::testing::BmpFile bmp{.width = 1, .height = 1, .bits = 8};
    bmp.table.resize(2);
    bmp.colorsUsed = 2;
    bmp.compression = 1;
    std::vector<std::uint8_t> file = bmp.Bytes();
    file.resize(54 + 2 * 4);
    file.insert(file.end(), {0, 1}); // end of bitmap
    quorvel::testing::StoreU32(file, 2, static_cast<std::uint32_t>(file.size()));
    quorvel::testing::StoreU32(file, 18, width);
    quorvel::testing::StoreU32(file, 22, height);
    return file;
}

std::vector<Seed> BmpSeeds() {
    using quorvel::testing::BmpFile;
    const std::vector<quorvel::RgbQuad> four = {
        {0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
    BmpFile eight{.width = 5, .height = 3, .bits = 8, .table = four, .colorsUsed = 4};
    eight.pixel = [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 4); };
    BmpFile truecolor{.width = 3, .height = 2, .bits = 24};
    truecolor.pixel = [](int x, int y) {
        return static_cast<std::uint32_t>(x * 0x405060 + y * 0x30);
    };
    BmpFile topDown{.width = 6, .height = -2, .bits = 4, .table = std::vector(16, four[1])};
    topDown.pixel = [](int x, int) { return static_cast<std::uint32_t>(x); };
    BmpFile mono{.width = 9, .height = 2, .bits = 1, .table = {four[0], four[3]}};
    mono.pixel = [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 2); };
    const quorvel::Dib exported =
        quorvel::testing::MakeDib(4, 2, [](int x, int y) { return x * 2 + y; });
    return {{"8bit.bmp", eight.Bytes()},
            {"24bit.bmp", truecolor.Bytes()},
            {"4bit-top-down.bmp", topDown.Bytes()},
            {"1bit.bmp", mono.Bytes()},
            {"exported.bmp", quorvel::DIBFileBytes(exported)},
            {"rle8-46000x46000.bmp", EmptyRle8Bmp(46'000, 46'000)},
            {"rle8-8000x8000.bmp", EmptyRle8Bmp(8'000, 8'000)}};
}

// WAV files.

std::vector<Seed> WavSeeds() {
    using quorvel::testing::WavFile;
    const WavFile game{.data = quorvel::testing::Pattern(20)};
    const WavFile stereo{.channels = 2,
                         .rate = 22050,
                         .blockAlign = 4,
                         .bits = 16,
                         .chunkBeforeData = "LIST",
                         .chunkBody = {1, 2, 3, 4},
                         .data = quorvel::testing::Pattern(32)};
    const WavFile extended{
        .rate = 8000, .extraFormat = {0, 0}, .data = quorvel::testing::Pattern(9)};
    return {{"game.wav", game.Bytes()},
            {"stereo16.wav", stereo.Bytes()},
            {"extended-format.wav", extended.Bytes()},
            {"exported.wav", quorvel::BuildSoundWAV(quorvel::testing::Pattern(15))}};
}

// The command-line companion: first byte even, a manifest; odd, an ENTRY.

Seed CliSeed(std::string name, std::uint8_t selector, std::string_view text) {
    Bytes bytes = {selector};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return {std::move(name), bytes};
}

std::vector<Seed> CliSeeds() {
    const quorvel::ResourceSet set = fuzzing::CliFuzzSet();
    std::vector<quorvel::cli::ManifestRow> rows;
    for (const quorvel::cli::ExportFile& file : quorvel::cli::ExportFiles(set)) {
        rows.push_back(quorvel::cli::ManifestRowFor(set, file.pos, file.name));
    }
    return {CliSeed("manifest", 0, quorvel::cli::ManifestText(rows, "sample.pig")),
            CliSeed("frame", 1, "door#2"), CliSeed("position", 3, "@4"),
            CliSeed("escaped-name", 3, "a\\x5Cx01"), CliSeed("name-of-two-kinds", 3, "DOOR")};
}

// The settings file.

std::vector<Seed> SettingsSeeds(const fs::path& scratch) {
    quorvel::EditorSettings settings;
    settings.place = {12, 34, 640, 480};
    settings.maximized = true;
    settings.mainPIG = "/home/player/descent/descent.pig";
    const fs::path written = scratch / "written.ini";
    if (!quorvel::WriteSettings(written, settings)) {
        throw std::runtime_error("cannot write " + written.string());
    }
    const Bytes writtenBytes = quorvel::testing::ReadFile(written);
    fs::remove(written);

    // What a hand-edited file may hold: comments, other sections, hexadecimal values.
    quorvel::IniFile edited = quorvel::IniFile::FromText(
        "; edited by hand\r\n[Position]\r\nLeft=$7FFF\r\nTop=0x10\r\n[Other]\r\nKey=Value\r\n");
    edited.WriteInteger("Position", "Width", -1);
    edited.WriteBool("Misc", "Animate", false);
    return {{"written.ini", writtenBytes}, {"edited.ini", TextBytes(edited.Text())}};
}

void WriteSeeds(const fs::path& folder, const std::vector<Seed>& seeds) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const Seed& seed : seeds) {
        quorvel::testing::WriteFile(folder / seed.name, seed.bytes);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_seeds DIR   (writes DIR/<target>/ for every fuzz target)\n";
        return 2;
    }
    const fs::path root = argv[1];
    try {
        fs::create_directories(root);
        const std::vector<Seed> wavs = WavSeeds();
        WriteSeeds(root / "hog_walk", HogSeeds());
        WriteSeeds(root / "splitter_walk", SplitterSeeds());
        WriteSeeds(root / "mission_reader", MissionSeeds());
        WriteSeeds(root / "quiltex_mission", MissionSeeds());
        WriteSeeds(root / "pig_load", PigSeeds());
        WriteSeeds(root / "pig_directory", PigSeeds());
        WriteSeeds(root / "program_data", ProgramDataSeeds());
        WriteSeeds(root / "texture_body", TextureBodySeeds());
        WriteSeeds(root / "texture_patch", TexturePatchSeeds());
        WriteSeeds(root / "game_data", GameDataSeeds());
        WriteSeeds(root / "sound_file", SoundFileSeeds());
        WriteSeeds(root / "bmp_import", BmpSeeds());
        WriteSeeds(root / "wav_import", wavs);
        WriteSeeds(root / "playable_wave", wavs);
        WriteSeeds(root / "cli_input", CliSeeds());
        WriteSeeds(root / "settings_file", SettingsSeeds(root));
    } catch (const std::exception& e) {
        std::cerr << "fuzz_seeds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
