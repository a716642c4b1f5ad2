// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiltex/Quiltex.h"

#include "doslayer/DosFiles.h"
#include "doslayer/Keyboard.h"
#include "doslayer/TranscriptScreen.h"
#include "formats/hog/Hog.h"
#include "formats/msn/Mission.h"
#include "testkit/ChildProcess.h"
#include "testkit/FileSizeLimit.h"
#include "testkit/HogBuilder.h"
#include "testkit/TempDir.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace formats = quorvel::formats;
namespace doslayer = quorvel::doslayer;
namespace quiltex = quorvel::quiltex;

using quorvel::testing::HogBuilder;
using quorvel::testing::ReadText;
using quorvel::testing::TempDir;
using quorvel::testing::WriteFile;

const std::string Banner = "QUILTEX.EXE   ver 1.0\n"
                           "Read registered Descent mission (.MSN) file and\n"
                           "creates a .HOG file of the same name.\n"
                           "\n"
                           "Press a key to begin, ESC to exit.\n";

struct Outcome {
    int status;
    std::string transcript;
};

Outcome RunQuiltexWith(const std::vector<std::string>& arguments, const std::string& keys = "x") {
    std::istringstream in(keys);
    doslayer::StreamKeyboard keyboard(in);
    std::ostringstream out;
    doslayer::TranscriptScreen screen(out);
    const int status = quiltex::RunQuiltex(arguments, screen, keyboard);
    return {status, out.str()};
}

// A mission file as the level packer writes it: CR LF after every line.
std::string PackerMission() {
    std::string text;
    for (const std::string& line :
         {formats::MissionNameLine("Example"), formats::MissionTypeLine(false),
          formats::MissionLevelCountLine(3), std::string("LEVEL01.RDL"), std::string("LEVEL02.RDL"),
          std::string("ABCDEFGHI.RDL"), formats::MissionSecretCountLine(1),
          formats::MissionSecretLine("SECRET1.RDL", 2)}) {
        text += line + std::string(formats::MissionLineEnd);
    }
    return text;
}

void WriteLevels() {
    WriteFile("LEVEL01.RDL", "level one");
    WriteFile("LEVEL02.RDL", "");                        // an entry of size 0
    WriteFile("ABCDEFGHI.RDL", std::string(70000, 'z')); // more than one copy buffer
    WriteFile("SECRET1.RDL", "secret");
}

// The expected archive: zero-filled name fields, little-endian sizes.
const std::string ExpectedArchive = HogBuilder()
                                        .Entry("LEVEL01.RDL", "level one")
                                        .Entry("LEVEL02.RDL", "")
                                        .Entry("ABCDEFGHI.RDL", std::string(70000, 'z'))
                                        .Entry("SECRET1.RDL", "secret")
                                        .Text();

const std::string ExpectedProgress = "Creating MYGAME.HOG\n"
                                     "Working with LEVEL01.RDL\n"
                                     "Working with LEVEL02.RDL\n"
                                     "Working with ABCDEFGHI.RDL\n"
                                     "Working with SECRET1.RDL\n";

class LineEnds : public testing::TestWithParam<std::string> {};

TEST_P(LineEnds, BuildsTheArchiveInLineOrder) {
    const TempDir scratch(TempDir::Current);
    std::string mission = PackerMission();
    std::string converted;
    for (std::size_t i = 0; i < mission.size(); ++i) {
        if (mission.compare(i, 2, "\r\n") == 0) {
            converted += GetParam();
            ++i;
        } else {
            converted += mission[i];
        }
    }
    WriteFile("MYGAME.MSN", converted);
    WriteFile("MYGAME.HOG", "an old archive, replaced without a question");
    WriteLevels();
    const Outcome outcome = RunQuiltexWith({"MYGAME.MSN"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.transcript, Banner + ExpectedProgress);
    EXPECT_EQ(ReadText("MYGAME.HOG"), ExpectedArchive);
    EXPECT_EQ(ReadText("MYGAME.MSN"), converted);
}

INSTANTIATE_TEST_SUITE_P(CrLfLfAndCr, LineEnds, testing::Values("\r\n", "\n", "\r"));

TEST(Quiltex, EscAtTheBannerCreatesNothing) {
    const TempDir scratch(TempDir::Current);
    WriteFile("MYGAME.MSN", PackerMission());
    WriteLevels();
    const Outcome outcome = RunQuiltexWith({"MYGAME.MSN"}, "\x1b");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.transcript, Banner);
    EXPECT_FALSE(std::filesystem::exists("MYGAME.HOG"));
}

TEST(Quiltex, EndOfInputIsAKeyThatBegins) {
    const TempDir scratch(TempDir::Current);
    WriteFile("MYGAME.MSN", "name = no levels\r\n");
    EXPECT_EQ(RunQuiltexWith({"MYGAME.MSN"}, "").status, 0);
    EXPECT_EQ(ReadText("MYGAME.HOG"), "DHF");
}

TEST(Quiltex, WithoutArgumentSaysWhatToGive) {
    const TempDir scratch(TempDir::Current);
    const Outcome outcome = RunQuiltexWith({});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript,
              Banner + "Provide the name of the mission file (.MSN) on the command line,\n"
                       "as in QUILTEX MYGAME.MSN \n");
}

const std::string OldArchive = HogBuilder().Entry("OLD.RDL", "the archive of before").Text();

// Mission files as users write them: the archive holds what the game would play, every line
// that names no file an archive can hold is reported with its number, and a run that fails
// leaves the archive of before as it was.
TEST(Quiltex, MissionFilesAsUsersWriteThem) {
    const struct Case {
        const char* what;
        std::string mission;
        int status;
        std::string tail; // of the transcript after "Creating MYGAME.HOG"
        std::string archive;
    } cases[] = {
        {"a mission name with dots", "name = C.O.D.\r\nnum_levels = 1\r\nLEVEL01.RDL\r\n", 0,
         "Working with LEVEL01.RDL\n", HogBuilder().Entry("LEVEL01.RDL", "level one").Text()},
        {"keyword lines in any order, levels without a dot",
         "num_levels = 2\nLEVEL01.RDL\ntype = normal\nname = A.B mission\nNODOT\n"
         "num_secrets = 1\nSECRET1.RDL,1\n",
         0, "Working with LEVEL01.RDL\nWorking with NODOT\nWorking with SECRET1.RDL\n",
         HogBuilder()
             .Entry("LEVEL01.RDL", "level one")
             .Entry("NODOT", "no dot")
             .Entry("SECRET1.RDL", "secret")
             .Text()},
        {"directory prefixes and names too long are reported and skipped",
         "levels\\LEVEL01.RDL\r\nLEVEL02.RDL\r\n  lv/x.rdl ; comment\r\nLEVEL01.RDLXXX\r\n", 3,
         "Line 1 skipped, level file name with a directory part: levels\\LEVEL01.RDL\n"
         "Working with LEVEL02.RDL\n"
         "Line 3 skipped, level file name with a directory part: lv/x.rdl ; comment\n"
         "Line 4 skipped, level file name longer than 13 characters: LEVEL01.RDLXXX\n",
         HogBuilder().Entry("LEVEL02.RDL", "").Text()},
        {"counts that disagree with the lines",
         "num_levels = 5\r\nLEVEL01.RDL\r\nnum_secrets = 2\r\n", 0, "Working with LEVEL01.RDL\n",
         HogBuilder().Entry("LEVEL01.RDL", "level one").Text()},
        {"no level lines", "name = empty\r\n", 0, "", "DHF"},
        {"a missing level file", "LEVEL01.RDL\r\nMISSING.RDL\r\nSECRET1.RDL\r\n", 1,
         "Working with LEVEL01.RDL\nWorking with MISSING.RDL\n"
         "Error opening RDL file: MISSING.RDL\nError code: 2\n",
         OldArchive},
        {"the archive itself as a level file", "LEVEL01.RDL\r\nmygame.hog\r\n", 1,
         "Working with LEVEL01.RDL\nWorking with mygame.hog\n"
         "Error opening RDL file: mygame.hog\nError code: 32\n",
         OldArchive},
    };
    for (const Case& c : cases) {
        const TempDir scratch(TempDir::Current);
        WriteFile("MYGAME.MSN", c.mission);
        WriteFile("MYGAME.HOG", OldArchive);
        WriteLevels();
        WriteFile("NODOT", "no dot");
        const Outcome outcome = RunQuiltexWith({"MYGAME.MSN"});
        EXPECT_EQ(outcome.status, c.status) << c.what;
        EXPECT_EQ(outcome.transcript, Banner + "Creating MYGAME.HOG\n" + c.tail) << c.what;
        EXPECT_EQ(ReadText("MYGAME.HOG"), c.archive) << c.what;
        // Nothing is left beside it: the new archive took the old one's place, or went.
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) {
            ++files;
        }
        EXPECT_EQ(files, 7u) << c.what;
    }
}

TEST(Quiltex, LevelPathsCountFromTheCurrentDirectory) {
    const TempDir scratch(TempDir::Current);
    std::filesystem::create_directory("m.d");
    WriteFile("A.RDL", "from the current directory");
    WriteFile("m.d/A.RDL", "beside the mission");
    WriteFile("m.d/mission.msn", "a.rdl\n");
    const Outcome outcome = RunQuiltexWith({"m.d/mission.msn"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.transcript, Banner + "Creating m.d/MISSION.HOG\nWorking with a.rdl\n");
    // The name as the line gives it; the file found without regard to case.
    EXPECT_EQ(ReadText("m.d/MISSION.HOG"),
              HogBuilder().Entry("a.rdl", "from the current directory").Text());
}

TEST(Quiltex, NeverOverwritesTheMissionFile) {
    const TempDir scratch(TempDir::Current);
    WriteLevels();
    // No dot: the archive gets one of its own.
    WriteFile("mygame", "LEVEL01.RDL\r\n");
    Outcome outcome = RunQuiltexWith({"mygame"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.transcript, Banner + "Creating MYGAME.HOG\nWorking with LEVEL01.RDL\n");
    EXPECT_EQ(ReadText("mygame"), "LEVEL01.RDL\r\n");
    EXPECT_EQ(ReadText("MYGAME.HOG"), HogBuilder().Entry("LEVEL01.RDL", "level one").Text());

    // A mission file that is the archive's name.
    WriteFile("OTHER.HOG", "LEVEL01.RDL\r\n");
    outcome = RunQuiltexWith({"OTHER.HOG"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript,
              Banner + "Creating OTHER.HOG\nError creating new .HOG file.\nError code: 32\n");
    EXPECT_EQ(ReadText("OTHER.HOG"), "LEVEL01.RDL\r\n");
}

TEST(Quiltex, MissingMissionFile) {
    const TempDir scratch(TempDir::Current);
    const Outcome outcome = RunQuiltexWith({"NONE.MSN"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript, Banner + "Failure opening .MSN file.\nError code: 2\n");
    EXPECT_FALSE(std::filesystem::exists("NONE.HOG"));
}

// A full disk at any point of the archive: the message and its DOS error code, and the archive
// of before as it was, with nothing left beside it.
TEST(Quiltex, FullDiskKeepsTheArchiveOfBefore) {
    const struct Case {
        rlim_t limit;
        std::string tail;
    } cases[] = {
        {0, "Error writing .HOG header bytes.\nError code: 39\n"},
        {25, "Working with LEVEL01.RDL\nError writing to .HOG file.\nError code: 39\n"},
        {1000, "Working with LEVEL01.RDL\nWorking with LEVEL02.RDL\nWorking with ABCDEFGHI.RDL\n"
               "Error writing to .HOG file.\nError code: 39\n"},
    };
    for (const Case& c : cases) {
        const TempDir scratch(TempDir::Current);
        WriteFile("MYGAME.MSN", PackerMission());
        WriteFile("MYGAME.HOG", OldArchive);
        WriteLevels();
        Outcome outcome;
        {
            quorvel::testing::FileSizeLimit full(c.limit);
            outcome = RunQuiltexWith({"MYGAME.MSN"});
        }
        EXPECT_EQ(outcome.status, 1) << c.limit;
        EXPECT_EQ(outcome.transcript, Banner + "Creating MYGAME.HOG\n" + c.tail) << c.limit;
        EXPECT_EQ(ReadText("MYGAME.HOG"), OldArchive) << c.limit;
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) {
            ++files;
        }
        EXPECT_EQ(files, 6u) << c.limit;
    }
}

// Killed outright while it copies a level: the archive of before is untouched.
TEST(QuiltexProgram, KilledWhileWritingKeepsTheArchiveOfBefore) {
    const TempDir scratch(TempDir::Current);
    WriteFile("MYGAME.MSN", "LEVEL01.RDL\r\nBIG.RDL\r\n");
    WriteFile("MYGAME.HOG", OldArchive);
    WriteLevels();
    WriteFile("BIG.RDL", std::string(64 << 20, 'b'));
    auto child =
        quorvel::testing::ChildProcess::Program({QUILTEX_PROGRAM, "MYGAME.MSN"}, {.input = "x"});
    // Stopped once the new archive holds the first level and part of the large one.
    const auto midst = [] {
        return quorvel::testing::PendingReplacementSize("MYGAME.HOG") > (1 << 20);
    };
    ASSERT_TRUE(child.WaitUntil(midst, std::chrono::seconds(10)) && child.Pause()) << child.Out();
    EXPECT_EQ(ReadText("MYGAME.HOG"), OldArchive);
    child.Signal(SIGKILL);
    child.Wait();
    EXPECT_EQ(ReadText("MYGAME.HOG"), OldArchive);
}

TEST(Quiltex, TheSizeInAHeaderIsTheSizeCopied) {
    const TempDir scratch(TempDir::Current);
    WriteLevels();
    // A file whose length says 0 while reading it gives bytes: nothing beyond the length is
    // copied, so the next entry's header stands where the archive says.
    std::filesystem::create_symlink("/proc/self/environ", "ENV.RDL");
    WriteFile("MYGAME.MSN", "ENV.RDL\r\nLEVEL01.RDL\r\n");
    Outcome outcome = RunQuiltexWith({"MYGAME.MSN"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(ReadText("MYGAME.HOG"),
              HogBuilder().Entry("ENV.RDL", "").Entry("LEVEL01.RDL", "level one").Text());

    // A file whose length says more than reading it gives: a failed read (end of file).
    const std::filesystem::path shorter = "/sys/devices/system/cpu/online";
    if (!std::filesystem::exists(shorter) || std::filesystem::file_size(shorter) <= 16) {
        GTEST_SKIP() << "no file here whose length exceeds its content";
    }
    std::filesystem::create_symlink(shorter, "CPU.RDL");
    WriteFile("MYGAME.MSN", "CPU.RDL\r\n");
    outcome = RunQuiltexWith({"MYGAME.MSN"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript, Banner + "Creating MYGAME.HOG\nWorking with CPU.RDL\n"
                                           "Error reading from RDL file.\nError code: 38\n");
}

using quorvel::testing::RunProgram;

TEST(QuiltexProgram, RunsInAPipe) {
    const TempDir scratch(TempDir::Current);
    WriteFile("MYGAME.MSN", PackerMission());
    WriteLevels();
    const auto run = RunProgram({QUILTEX_PROGRAM, "MYGAME.MSN"}, {.input = "x"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, Banner + ExpectedProgress);
    EXPECT_EQ(ReadText("MYGAME.HOG"), ExpectedArchive);

    const auto esc = RunProgram({QUILTEX_PROGRAM, "X.MSN"}, {.input = "\033"});
    EXPECT_EQ(esc.status, 2);
    EXPECT_EQ(esc.out, Banner);

    const auto help = RunProgram({QUILTEX_PROGRAM, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, quiltex::QuiltexUsage());
}

// Into a pipe the transcript is held and written in blocks; what it holds still comes before a
// wait for a key, and before the end by Ctrl+C, in its order and in whole lines.
TEST(QuiltexProgram, APipeGetsEveryLineBeforeAWaitAndAnInterrupt) {
    const TempDir scratch(TempDir::Current);
    constexpr int Levels = 3000;
    std::string mission;
    for (int i = 0; i < Levels; ++i) {
        const std::string name = "L" + std::to_string(10000 + i) + ".RDL";
        WriteFile(name, std::string(200, 'x'));
        mission += name + "\r\n";
    }
    WriteFile("MYGAME.MSN", mission);
    auto child = quorvel::testing::ChildProcess::Program({QUILTEX_PROGRAM, "MYGAME.MSN"},
                                                         {.moreInput = true});
    ASSERT_TRUE(child.WaitUntil([&] { return child.Out() == Banner; }, std::chrono::seconds(10)))
        << child.Out();
    child.SendInput("x");
    child.CloseInput();
    // Stopped in the midst of the levels, then interrupted.
    constexpr std::uintmax_t EntrySize = formats::HogEntryHeaderSize + 200;
    const auto midst = [] {
        return quorvel::testing::PendingReplacementSize("MYGAME.HOG") > 1000 * EntrySize;
    };
    ASSERT_TRUE(child.WaitUntil(midst, std::chrono::seconds(10)) && child.Pause()) << child.Out();
    const std::uintmax_t written = quorvel::testing::PendingReplacementSize("MYGAME.HOG");
    child.Signal(SIGINT);
    child.Signal(SIGCONT);
    const auto run = child.Wait();
    ASSERT_EQ(run.signal, SIGINT) << run.out;
    std::string expected = Banner + "Creating MYGAME.HOG\n";
    int lines = 0;
    for (; lines < Levels && expected.size() < run.out.size(); ++lines) {
        expected += "Working with L" + std::to_string(10000 + lines) + ".RDL\n";
    }
    EXPECT_EQ(run.out, expected);
    // Every level the archive took was announced before it.
    EXPECT_GE(static_cast<std::uintmax_t>(lines), (written - 3) / EntrySize);
    // The interrupted run's archive is gone with its temporary name.
    EXPECT_EQ(quorvel::testing::PendingReplacementSize("MYGAME.HOG"), 0u);
    EXPECT_FALSE(std::filesystem::exists("MYGAME.HOG"));
}

// The archive name matches an existing archive without regard to case: that file is emptied and
// rewritten, and no second archive appears beside it.
TEST(Quiltex, AnExistingArchiveOfAnotherCaseIsRewritten) {
    for (const char* existing : {"mygame.hog", "MyGame.Hog", "MYGAME.HOG"}) {
        SCOPED_TRACE(existing);
        const TempDir scratch(TempDir::Current);
        WriteFile("mygame.msn", PackerMission());
        WriteLevels();
        WriteFile(existing, "old archive");
        const Outcome outcome = RunQuiltexWith({"MYGAME.MSN"});
        EXPECT_EQ(outcome.status, 0) << outcome.transcript;
        EXPECT_EQ(ReadText(existing), ExpectedArchive);
        int archives = 0;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            const std::string name = entry.path().filename().string();
            archives += name.size() > 4 && (name.ends_with(".hog") || name.ends_with(".HOG") ||
                                            name.ends_with(".Hog"));
        }
        EXPECT_EQ(archives, 1);
    }
}

// The documented workflow: tamble packs the levels and writes the mission file, quiltex then
// builds the archive that mission file describes. It ends with one archive and one mission file.
TEST(QuiltexProgram, TheTambleThenQuiltexWorkflowLeavesOneArchiveAndOneMissionFile) {
    const TempDir scratch(TempDir::Current);
    std::filesystem::create_directory("work");
    WriteFile("work/level01.rdl", "level one");
    WriteFile("work/level02.rdl", "two");
    const auto packed = RunProgram({TAMBLE_PROGRAM, "-r:", "M", "LEVEL*"},
                                   {.input = "My Mission\nn\n", .folder = "work"});
    ASSERT_EQ(packed.status, 0) << packed.out;
    const auto built = RunProgram({QUILTEX_PROGRAM, "../M.msn"}, {.input = "x", .folder = "work"});
    EXPECT_EQ(built.status, 0) << built.out;
    EXPECT_EQ(ReadText("M.hog"),
              HogBuilder().Entry("LEVEL01.RDL", "level one").Entry("LEVEL02.RDL", "two").Text());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"M.hog", "M.msn", "work"}));
}

struct NotRegularCase {
    const char* what;
    std::function<void()> setUp;
    std::string argument;
    std::string tail; // of the transcript after the banner
};

TEST(QuiltexProgram, RefusesFifosAndDevices) {
    namespace fs = std::filesystem;
    const auto makeFifo = [](const char* name) { ASSERT_EQ(mkfifo(name, 0666), 0); };
    const std::string levelRefused = "Creating MYGAME.HOG\nWorking with LEVEL01.RDL\n"
                                     "Error opening RDL file: LEVEL01.RDL\nError code: 5\n";
    const std::string archiveRefused =
        "Creating MYGAME.HOG\nError creating new .HOG file.\nError code: 5\n";
    const NotRegularCase cases[] = {
        {"the mission file as a FIFO", [&] { makeFifo("FIFO.MSN"); }, "FIFO.MSN",
         "Failure opening .MSN file.\nError code: 5\n"},
        {"a device as the mission file", [] {}, "/dev/zero",
         "Failure opening .MSN file.\nError code: 5\n"},
        {"a level file as a FIFO", [&] { makeFifo("LEVEL01.RDL"); }, "MYGAME.MSN", levelRefused},
        {"a level file as a link to a device",
         [] { fs::create_symlink("/dev/zero", "LEVEL01.RDL"); }, "MYGAME.MSN", levelRefused},
        {"the archive as a FIFO", [&] { makeFifo("MYGAME.HOG"); }, "MYGAME.MSN", archiveRefused},
        {"the archive as a link to a device", [] { fs::create_symlink("/dev/full", "MYGAME.HOG"); },
         "MYGAME.MSN", archiveRefused},
    };
    for (const NotRegularCase& c : cases) {
        const TempDir scratch(TempDir::Current);
        WriteFile("MYGAME.MSN", "LEVEL01.RDL\r\n");
        c.setUp();
        // A fault would wait for a FIFO's other end, or copy zeros for ever: the time limit and
        // a file size limit of 1 MiB end it.
        const auto run = RunProgram(
            {QUILTEX_PROGRAM, c.argument},
            {.input = "x", .timeLimit = std::chrono::seconds(10), .fileSizeLimit = 1 << 20});
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.out, Banner + c.tail) << c.what;
    }
    EXPECT_FALSE(fs::remove("/dev/ZERO.HOG")); // removed, should a fault have made it
}

} // namespace
