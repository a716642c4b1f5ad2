// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/DataCompiler.h"

#include "editor/core/ProgramData.h"
#include "editor/tools/DescriptionSource.h"
#include "editor/tools/PaletteSource.h"
#include "testkit/ChildProcess.h"
#include "testkit/HogBuilder.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace quorvel::tools {
namespace {

using quorvel::testing::HogBuilder;
using quorvel::testing::ReadFile;
using quorvel::testing::TempDir;
using quorvel::testing::WriteFile;

// Turns text into the byte vector that WriteFile and ReadFile work with, one byte per character.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The order matters, because tests check record positions. The bitmap section gives "*" record 0,
// rock* record 1, a* to g* records 2 to 8 and cockpit record 9. That makes exactly 8 prefixes, the
// number required before a whole name may follow. The comment, the empty line and the blanks in
// front of b* to f* must all be accepted.
const std::string SmallSource = "# a comment\n"
                                "[sounds]\n"
                                "*        ?  No description\n"
                                "laser01  W  Laser shot\n"
                                "\n"
                                "[bitmaps]\n"
                                "*  ?  Picture without description\n"
                                "rock*  T  Rock wall\n"
                                "a*  T  A\n b*  T  B\n c*  T  C\n d*  T  D\n e*  T  E\n f*  T  F\n"
                                "g*  T  G\n"
                                "cockpit  C  Cockpit, front view\n";

TEST(DescriptionSource, RecordsInTheirPlaces) {
    const DescriptionTables tables = ParseDescriptionSource(SmallSource, "small.txt");
    ASSERT_EQ(tables.SoundDescs.size(), 2u);
    // The "*" record comes first and is stored with an empty name.
    EXPECT_EQ(tables.SoundDescs[0].DescName(), "");
    EXPECT_EQ(tables.SoundDescs[0].DescText(), "No description");
    EXPECT_EQ(tables.SoundDescs[1].DescName(), "laser01");
    EXPECT_EQ(tables.SoundDescs[1].DescCategory(), "W");
    ASSERT_EQ(tables.BitmapDescs.size(), 10u);
    // A prefix loses its "*" in the table: rock* is stored as "rock". What marks it as a prefix is
    // its place among records 1 to 8.
    EXPECT_EQ(tables.BitmapDescs[1].DescName(), "rock");
    EXPECT_EQ(tables.BitmapDescs[9].DescName(), "cockpit");
    EXPECT_EQ(tables.BitmapDescs[9].DescText(), "Cockpit, front view");
}

TEST(DescriptionSource, BrokenSourcesNameTheLine) {
    const std::string sounds = "[sounds]\n*  ?  None\n";
    const std::string bitmaps = "[bitmaps]\n*  ?  None\n";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"laser01 W Shot\n" + sounds + bitmaps,
         "s.txt:1: record before the first section ([sounds] or [bitmaps])"},
        {sounds + "laser01 X Shot\n" + bitmaps, "s.txt:3: category \"X\" is not one of WEVFD?"},
        {sounds + "laser01 W\n" + bitmaps, "s.txt:3: expected NAME CATEGORY DESCRIPTION"},
        {sounds + "laser0123 W Shot\n" + bitmaps,
         "s.txt:3: name \"laser0123\" longer than 8 characters"},
        {sounds + "laser01 W " + std::string(36, 'x') + "\n" + bitmaps,
         "s.txt:3: description longer than 35 characters"},
        {sounds + "laser* W Shot\n" + bitmaps,
         "s.txt:3: sound records are whole names; prefixes are for bitmaps only"},
        {sounds + "a W A\nb W B\na W C\n" + bitmaps, "s.txt:5: \"a\" again (first on line 3)"},
        {sounds + "* W Again\n" + bitmaps, "s.txt:3: a second \"*\" record (first on line 2)"},
        {sounds + bitmaps + "rock* T Rock\ncockpit C Cockpit\n",
         "s.txt:3: section [bitmaps] has 1 prefixes; whole names need exactly 8 before them"},
        {sounds + bitmaps +
             "a* T A\nb* T A\nc* T A\nd* T A\ne* T A\nf* T A\ng* T A\nh* T A\n"
             "i* T A\n",
         "s.txt:13: more than 8 prefixes"},
        {sounds + bitmaps + "co*pit C Cockpit\n", "s.txt:5: \"*\" only ends a prefix"},
        {sounds + "[sounds]\n" + bitmaps, "s.txt:3: section [sounds] again (first on line 1)"},
        {sounds + "[pictures]\n", "s.txt:3: unknown section [pictures] (expected [sounds] or "
                                  "[bitmaps])"},
        {sounds, "s.txt:3: no section [bitmaps]"},
        {"[sounds]\nlaser01 W Shot\n" + bitmaps, "s.txt:1: section [sounds] has no \"*\" record"},
        {sounds +
             "laser01 W Sch\xC3\xBC"
             "ss\n" +
             bitmaps,
         "s.txt:3: only ASCII characters can be stored"},
    };
    // The message is compared in full, so file name, line number and wording are all fixed here.
    // ADD_FAILURE does not leave the loop, so a source that is wrongly accepted does not hide the
    // cases behind it.
    for (const Case& c : cases) {
        try {
            ParseDescriptionSource(c.text, "s.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SourceError& e) {
            EXPECT_EQ(e.what(), c.error);
        }
    }
}

// Checks the descriptions that ship with the program against a list of entry names, one "kind
// name" pair on each line. Both files are found through paths compiled in as macros.
TEST(DescriptionSource, BundledSourceCoversTheGamesEntries) {
    const std::vector<std::uint8_t> text = ReadFile(QUORVEL_DESCRIPTIONS);
    ASSERT_FALSE(text.empty());
    const DescriptionTables tables =
        ParseDescriptionSource(std::string(text.begin(), text.end()), "descriptions.txt");
    ProgramData data;
    // Only the two description tables are needed for the look-ups; the palette stays as
    // ProgramData creates it.
    data.SoundDescs = tables.SoundDescs;
    data.BitmapDescs = tables.BitmapDescs;
    // Every entry of one real resource file gets a record of its own.
    const std::vector<std::uint8_t> list = ReadFile(QUORVEL_ENTRY_NAMES);
    ASSERT_FALSE(list.empty());
    std::istringstream names(std::string(list.begin(), list.end()));
    std::string kind, name;
    int bitmaps = 0, sounds = 0;
    // Only the first two fields of a line are read, and lines of a kind other than "bitmap" or
    // "sound" are passed over.
    for (std::string line; std::getline(names, line);) {
        std::istringstream fields(line);
        fields >> kind >> name;
        if (kind == "bitmap") {
            // Index 0 is the "*" record, which stands for a name that nothing else matches. Any
            // other index means that a prefix or a whole name covers the entry.
            EXPECT_NE(data.FindBitmapDesc(name), 0) << name;
            ++bitmaps;
        } else if (kind == "sound") {
            EXPECT_NE(data.FindSoundDesc(name), 0) << name;
            ++sounds;
        }
    }
    // Without these counts a list holding no line of one kind would pass without a single look-up.
    EXPECT_GT(bitmaps, 0);
    EXPECT_GT(sounds, 0);
}

// What one run of the compiler left behind. The tests expect status 0 for success, 1 for an input
// that cannot be used and 2 for wrong arguments.
struct CompilerRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the compiler inside the test process, with string streams in place of the standard ones, so
// that both outputs can be compared exactly.
CompilerRun Compile(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunDataCompiler(args, out, err);
    return {status, out.str(), err.str()};
}

// Takes a source all the way round: compile it, load the result with the program's own reader,
// then look names up in it.
TEST(DataCompiler, BuildsAFileTheReaderLoads) {
    TempDir dir;
    WriteFile(dir.File("src.txt"), Bytes(SmallSource));
    const CompilerRun run = Compile({dir.File("src.txt"), dir.File("quorvel.dat")});
    ASSERT_EQ(run.status, 0) << run.err;
    // The counts leave out the "*" records: the tables hold 2 sounds and 10 bitmaps, and the
    // message says 1 and 9.
    EXPECT_EQ(run.out, "quorvel-mkdat: wrote " + dir.File("quorvel.dat") +
                           " (1 sound and 9 bitmap descriptions, own palette)\n");
    const ProgramData data = ReadProgramData(dir.File("quorvel.dat"));
    EXPECT_EQ(data.FindSoundDesc("laser01"), 1);
    // No record is called rock07, so the prefix rock* in record 1 answers for it.
    EXPECT_EQ(data.FindBitmapDesc("rock07"), 1);
    // "cockpit" also starts with the prefix c*, which is record 4, yet the whole name in record 9
    // must win.
    EXPECT_EQ(data.FindBitmapDesc("cockpit"), 9);
    // Without --palette or --hog the compiler stores its own palette.
    EXPECT_EQ(data.PaletteBytes, OwnPalette());
}

TEST(DataCompiler, OwnPaletteIsSpreadOverSixBits) {
    // The palette is a flat run of bytes, three for each of the 256 colours, and each byte is
    // limited to 0 to 63.
    const Palette palette = OwnPalette();
    for (std::uint8_t value : palette) {
        EXPECT_LE(value, 63);
    }
    // The set drops repeated colours, so its size is the number of different ones. The limit of
    // 250 leaves room for six repeats among 256.
    std::set<std::array<std::uint8_t, 3>> colours;
    for (std::size_t i = 0; i < 256; ++i) {
        colours.insert({palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]});
    }
    EXPECT_GE(colours.size(), 250u); // black and white occur in the cube and the grey ramp
    EXPECT_TRUE(colours.count({63, 0, 0}) && colours.count({0, 63, 0}) &&
                colours.count({0, 0, 63}) && colours.count({63, 63, 63}));
}

// Makes a palette whose bytes count 0 to 63 over and over, so each value is a valid 6-bit one and
// a shifted read shows. Colour 1 is bytes 3, 4 and 5; colour 21 is bytes 63, 64 and 65, with the
// values 63, 0 and 1. The `extra` bytes behind the palette stay zero.
std::vector<std::uint8_t> GamePaletteBytes(std::size_t extra) {
    std::vector<std::uint8_t> bytes(768 + extra, 0);
    for (std::size_t i = 0; i < 768; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i % 64);
    }
    return bytes;
}

TEST(DataCompiler, TakesTheGamePaletteFromAFileOrAHog) {
    TempDir dir;
    WriteFile(dir.File("src.txt"), Bytes(SmallSource));
    // A palette file may carry more data behind its 768 bytes.
    WriteFile(dir.File("game.256"), GamePaletteBytes(34 * 256));
    // The member name is in capitals here, while the compiler's own message says palette.256, so
    // the search must not depend on case. The palette is also the second member, so taking the
    // first one would fail.
    WriteFile(dir.File("game.hog"), HogBuilder()
                                        .Entry("level01.rdl", std::vector<std::uint8_t>{1, 2, 3})
                                        .Entry("PALETTE.256", GamePaletteBytes(0))
                                        .Bytes());
    // Both options must lead to the same colours, so one set of checks serves for the two. The
    // option and its file go in front of the source and output paths.
    for (const auto& option : {std::vector<std::string>{"--palette", dir.File("game.256")},
                               std::vector<std::string>{"--hog", dir.File("game.hog")}}) {
        std::vector<std::string> args = option;
        args.push_back(dir.File("src.txt"));
        args.push_back(dir.File("out.dat"));
        const CompilerRun run = Compile(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const ProgramData data = ReadProgramData(dir.File("out.dat"));
        const ColorTable colors = GameColorTableOf(data.PaletteBytes);
        EXPECT_EQ(colors[1].green, 4 * 4); // byte 4 = 4, times 4
        // Byte 63 holds the largest 6-bit value; times 4 it gives 252.
        EXPECT_EQ(colors[21].red, 4 * 63);
    }
}

// Each run fails for one reason, and an output file from before must survive it unchanged. A
// compiler that opened its output before it had checked its inputs would lose that file.
TEST(DataCompiler, RefusesBrokenInputsAndKeepsTheOldOutput) {
    TempDir dir;
    WriteFile(dir.File("src.txt"), Bytes(SmallSource));
    WriteFile(dir.File("bad.txt"), Bytes("[sounds]\n*  Q  None\n"));
    std::vector<std::uint8_t> eightBit = GamePaletteBytes(0);
    // Byte 5 was 5 and becomes the only value above 63, so the message has to name index 5,
    // counted from 0.
    eightBit[5] = 200;
    WriteFile(dir.File("8bit.256"), eightBit);
    WriteFile(dir.File("short.256"), std::vector<std::uint8_t>(700, 1));
    WriteFile(dir.File("nopal.hog"),
              HogBuilder().Entry("level01.rdl", std::vector<std::uint8_t>{1}).Bytes());
    // Stands for the result of an earlier run; its three bytes are compared after each failure.
    WriteFile(dir.File("out.dat"), {'o', 'l', 'd'});
    const std::string src = dir.File("src.txt");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{dir.File("bad.txt"), dir.File("out.dat")},
         "quorvel-mkdat: " + dir.File("bad.txt") + ":2: category \"Q\" is not one of WEVFD?\n"},
        {{dir.File("none.txt"), dir.File("out.dat")},
         "quorvel-mkdat: " + dir.File("none.txt") + ": File not found\n"},
        {{"--palette", dir.File("8bit.256"), src, dir.File("out.dat")},
         "quorvel-mkdat: " + dir.File("8bit.256") +
             ": byte 5 of the palette is 200, not a 6-bit value (0 to 63)\n"},
        {{"--palette", dir.File("short.256"), src, dir.File("out.dat")},
         "quorvel-mkdat: " + dir.File("short.256") +
             ": a palette needs 768 bytes, this one has 700\n"},
        {{"--hog", dir.File("nopal.hog"), src, dir.File("out.dat")},
         "quorvel-mkdat: " + dir.File("nopal.hog") + ": the archive has no member palette.256\n"},
        {{"--hog", src, src, dir.File("out.dat")},
         "quorvel-mkdat: " + src + ": Not a HOG archive (it does not start with \"DHF\")\n"},
    };
    // The output is read again after each case, so a case that touches it is caught at once.
    for (const Case& c : cases) {
        const CompilerRun run = Compile(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.error);
        EXPECT_EQ(ReadFile(dir.File("out.dat")), Bytes("old"));
    }
    // The six are src.txt, bad.txt, 8bit.256, short.256, nopal.hog and out.dat; none.txt is named
    // in a case but never created.
    EXPECT_EQ(dir.Entries().size(), 6u); // no temporary file left

    // In turn: no output path, both palette options at once, an unknown option, and an option with
    // no file behind it. These are mistakes in the call itself, so the status is 2 and not 1.
    for (const auto& args : {std::vector<std::string>{src},
                             std::vector<std::string>{"--palette", src, "--hog", src, src, src},
                             std::vector<std::string>{"--colour", src, src},
                             std::vector<std::string>{src, src, "--hog"}}) {
        EXPECT_EQ(Compile(args).status, 2);
    }
}

TEST(DataCompiler, HelpPrintsTheUsage) {
    const CompilerRun run = Compile({"--help"});
    EXPECT_EQ(run.status, 0);
    // rfind with position 0 can match only at the start, so this tests the first line and leaves
    // the rest of the help text free to change.
    EXPECT_EQ(
        run.out.rfind("usage: quorvel-mkdat [--palette FILE | --hog FILE] SOURCE OUTPUT\n", 0), 0u);
    EXPECT_EQ(run.err, "");
}

// The other tests call RunDataCompiler directly; this one starts the built program, so it also
// covers how arguments, status and error text pass through the process.
TEST(DataCompiler, RunsAsAProgram) {
    TempDir dir;
    WriteFile(dir.File("bad.txt"), Bytes("[sounds]\n"));
    const quorvel::testing::ProcessResult run =
        quorvel::testing::RunProgram({QUORVEL_MKDAT, dir.File("bad.txt"), dir.File("out.dat")});
    EXPECT_EQ(run.status, 1);
    // The source lacks the [bitmaps] section too, but the missing "*" record of [sounds] is what
    // gets reported.
    EXPECT_EQ(Bytes(run.err), Bytes("quorvel-mkdat: " + dir.File("bad.txt") +
                                    ":1: section [sounds] has no \"*\" record\n"));
}

} // namespace
} // namespace quorvel::tools
