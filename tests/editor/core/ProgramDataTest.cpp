// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/ProgramData.h"

#include "common/DataError.h"
#include "common/IoError.h"
#include "editor/core/DataFileLocation.h"
#include "testkit/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Builds small program data files in memory, parses them back and checks name lookup, palette
// conversion and the errors for malformed bytes; the last tests check where the file is looked for
// on disk. The lookups run on tables that went through EncodeProgramData and ParseProgramData, so
// they exercise the file format as well as the search. Record 0 of each table is the unknown
// entry, and a lookup that finds nothing gives its index, 0. A record made without a text gets its
// name followed by " text", which ties a found record back to its name.
DescriptionRecord Rec(const std::string& name, char category = 'T', const std::string& text = "") {
    return DescriptionRecord::Make(name, category, text.empty() ? name + " text" : text);
}

// Puts record 0 in front of both lists, so the first record a caller passes becomes record 1, and
// the numbers the tests expect count from there.
ProgramData TablesWith(std::vector<DescriptionRecord> bitmaps,
                       std::vector<DescriptionRecord> sounds = {}) {
    bitmaps.insert(bitmaps.begin(), Rec("", '?', "Unknown bitmap"));
    sounds.insert(sounds.begin(), Rec("", '?', "Unknown sound"));
    return ParseProgramData(EncodeProgramData(sounds, bitmaps, Palette{}));
}

TEST(ProgramData, SmallestFileGivesRecordZeroToEveryEntry) {
    const auto bytes = EncodeProgramData({Rec("", '?', "Unknown sound")},
                                         {Rec("", '?', "Unknown bitmap")}, Palette{});
    // Two counts of 4 bytes, two records of 47 bytes and 768 palette bytes: 8 + 94 + 768 = 870.
    ASSERT_EQ(bytes.size(), 870u);
    const ProgramData data = ParseProgramData(bytes);
    EXPECT_EQ(data.FindBitmapDesc("rock01"), 0);
    EXPECT_EQ(data.FindSoundDesc("laser01"), 0);
    EXPECT_EQ(data.BitmapDescs[0].DescCategory(), "?");
    EXPECT_EQ(data.BitmapDescs[0].DescText(), "Unknown bitmap");
    EXPECT_EQ(data.SoundDescs[0].DescText(), "Unknown sound");
}

TEST(ProgramData, FindBitmapDesc) {
    // Records 1-8 prefixes, 9 on whole names.
    const ProgramData full =
        TablesWith({Rec("rock"), Rec("rock0"), Rec("metl"), Rec("door"), Rec("rbot"), Rec("exp"),
                    Rec("gauge"), Rec(""), Rec("door05"), Rec("rock01"), Rec("door05")});
    struct Case {
        const char* name;
        int record;
    };
    // "door05" stands at 9 and 11, "rock01" at 10. "rock01" also fits the prefixes of records 1, 2
    // and 8, so 10 shows that whole names are tried before prefixes although they come later in
    // the table.
    const Case cases[] = {
        {"rock01", 10}, // whole name before the prefix of record 1
        {"door05", 9},  // the first equal whole name
        {"rock02", 1},  // lower prefix wins over record 2
        {"metl12", 3},  //
        {"doo", 8},     // shorter than "door": only the empty prefix fits
        {"Rock01", 8},  // case counts
        {"rock", 1},    // a prefix equal to the whole name
        {"", 8},        // the empty prefix fits every name
    };
    for (const Case& c : cases) {
        EXPECT_EQ(full.FindBitmapDesc(c.name), c.record) << c.name;
    }

    // N = 8: no whole-name records; N = 3: only three prefixes, never beyond N.
    const ProgramData eight = TablesWith(
        {Rec("a"), Rec("b"), Rec("c"), Rec("d"), Rec("e"), Rec("f"), Rec("g"), Rec("h")});
    // "h" is record 8, the last one compared as a prefix. "x" fits none of the eight, and without
    // an empty prefix among them the result falls back to 0.
    EXPECT_EQ(eight.FindBitmapDesc("h1"), 8);
    EXPECT_EQ(eight.FindBitmapDesc("x"), 0);
    const ProgramData three = TablesWith({Rec("a"), Rec("b"), Rec("c")});
    EXPECT_EQ(three.FindBitmapDesc("c9"), 3);
    EXPECT_EQ(three.FindBitmapDesc("d"), 0);
}

TEST(ProgramData, FindSoundDescMatchesWholeNamesFromRecordOne) {
    // Records 2 and 3 share a name and differ in category, so the "T" read from record 2 below
    // confirms that the first of the two is the one found. "laser" gives 0 because sounds have no
    // prefix matching.
    const ProgramData data = TablesWith({}, {Rec("laser0"), Rec("laser01"), Rec("laser01", 'E')});
    EXPECT_EQ(data.FindSoundDesc("laser01"), 2);
    EXPECT_EQ(data.FindSoundDesc("laser0"), 1);
    EXPECT_EQ(data.FindSoundDesc("laser"), 0);
    EXPECT_EQ(data.FindSoundDesc(""), 0); // record 0 is never matched by name
    EXPECT_EQ(data.SoundDescs[2].DescCategory(), "T");
    EXPECT_EQ(data.SoundDescs[2].DescText(), "laser01 text");
}

TEST(ProgramData, PaletteIsSixBitTimesFourKeptToEightBits) {
    Palette palette{};
    palette[0] = 63; // red of entry 0
    palette[1] = 1;
    palette[2] = 64; // 256 kept to 8 bits
    // The last of the 768 bytes, index 767, is the blue of entry 255; 32 * 4 = 128. The palette is
    // stored red, green, blue, while RgbQuad starts with blue.
    palette[3 * 255 + 2] = 32;
    const ColorTable table = GameColorTableOf(palette);
    EXPECT_EQ(table[0], (RgbQuad{.blue = 0, .green = 4, .red = 252, .reserved = 0}));
    EXPECT_EQ(table[255].blue, 128);
    const ProgramData data =
        ParseProgramData(EncodeProgramData({Rec("", '?', "s")}, {Rec("", '?', "b")}, palette));
    // The file keeps the palette bytes as given, even the 64 that overflows when converted; the
    // scaling happens in GameColorTableOf.
    EXPECT_EQ(data.PaletteBytes, palette);
}

// Makes a zeroed file of the given size with its two counts written low byte first. The size must
// reach past the second count: at least 55 bytes when that count sits at offset 51.
std::vector<std::uint8_t> Counts(std::int32_t sounds, std::int32_t bitmaps, std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0);
    for (int i = 0; i < 4; ++i) {
        bytes[std::size_t(i)] = std::uint8_t(std::uint32_t(sounds) >> (8 * i));
        // The bitmap count follows the sound records, and a stored count leaves out record 0. With
        // 5 sounds there are 6 records, so it lands at 4 + 47 * 6 = 286; with 0 sounds, or a count
        // the parser refuses, at 4 + 47 = 51.
        bytes[std::size_t(4 + 47 * (sounds > 0 && sounds < 10 ? sounds + 1 : 1) + i)] =
            std::uint8_t(std::uint32_t(bitmaps) >> (8 * i));
    }
    return bytes;
}

TEST(ProgramData, BrokenFilesGiveClearErrors) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    // 1393 is itself allowed, so "counts larger than the file" passes the range check and fails on
    // reading instead: 1394 bitmap records need 65518 bytes and the file has 900.
    const Case cases[] = {
        {"negative sound count", Counts(-1, 0, 870),
         "Invalid program data file: sound description count -1 is outside 0 to 1393"},
        {"bitmap count beyond the bound", Counts(0, 1394, 870),
         "Invalid program data file: bitmap description count 1394 is outside 0 to 1393"},
        {"huge count", Counts(0x7FFFFFFF, 0, 870),
         "Invalid program data file: sound description count 2147483647 is outside 0 to 1393"},
        {"counts larger than the file", Counts(5, 1393, 900), "Read beyond end of file"},
        {"palette cut short", Counts(0, 0, 869), "Read beyond end of file"},
        {"empty", {}, "Read beyond end of file"},
    };
    for (const Case& c : cases) {
        try {
            ParseProgramData(c.bytes);
            // Reached when nothing was thrown. It records a failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const DataError& e) {
            EXPECT_STREQ(e.what(), c.error) << c.what;
        }
    }
    TempDir dir;
    // Nothing was written to the new directory, so a missing file is reported as an IoError.
    EXPECT_THROW(ReadProgramData(dir.File("quorvel.dat")), IoError);
}

TEST(DataFileLocation, UsersOwnFileComesFirst) {
    // The order of this list is the order of preference: the user's data directory, the program's
    // directory, then the share directory beside it.
    EXPECT_EQ(
        ProgramDataCandidates("/opt/q/bin/", "/home/u/data", "/home/u"),
        (std::vector<std::string>{"/home/u/data/quorvel/quorvel.dat", "/opt/q/bin/quorvel.dat",
                                  "/opt/q/bin/../share/quorvel/quorvel.dat"}));
    // Unset or relative XDG_DATA_HOME: the home directory's default.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative"}) {
        // The cast on nullptr in the loop's list is needed: a bare nullptr has its own type, and
        // the list's element type could not be deduced next to the string literals.
        EXPECT_EQ(ProgramDataCandidates("/opt/q/bin/", xdg, "/home/u").front(),
                  "/home/u/.local/share/quorvel/quorvel.dat");
    }
    // With neither directory known there is no user entry at all, and the missing slash after
    // "bin" is added.
    EXPECT_EQ(ProgramDataCandidates("/opt/q/bin", nullptr, nullptr).front(),
              "/opt/q/bin/quorvel.dat");
}

TEST(DataFileLocation, LocatesTheFirstExistingFile) {
    TempDir dir;
    namespace fs = std::filesystem;
    const std::string bin = dir.File("bin") + "/";
    fs::create_directories(bin);
    fs::create_directories(dir.File("share/quorvel"));
    fs::create_directories(dir.File("xdg/quorvel"));
    // LocateProgramData takes the user's directory from the environment, so the variable points
    // into the temporary directory to keep a real installed file out of the result. It is unset at
    // the end because it applies to the whole process.
    const std::string xdg = dir.File("xdg");
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);

    EXPECT_EQ(LocateProgramData(bin), bin + "quorvel.dat"); // none: the bundled place
    // The files appear from least to most preferred, so each new one must take over from the last.
    // A single byte is enough, as the search goes by existence and does not parse the file.
    WriteFile(dir.File("share/quorvel/quorvel.dat"), {1});
    EXPECT_EQ(LocateProgramData(bin), bin + "../share/quorvel/quorvel.dat");
    WriteFile(bin + "quorvel.dat", {1});
    EXPECT_EQ(LocateProgramData(bin), bin + "quorvel.dat");
    WriteFile(dir.File("xdg/quorvel/quorvel.dat"), {1});
    EXPECT_EQ(LocateProgramData(bin), xdg + "/quorvel/quorvel.dat");
    ::unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace quorvel
