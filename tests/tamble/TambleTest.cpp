// SPDX-License-Identifier: GPL-3.0-or-later
#include "tamble/Tamble.h"

#include "formats/hog/Hog.h"
#include "formats/msn/MissionContents.h"
#include "testkit/ChildProcess.h"
#include "testkit/HogBuilder.h"
#include "testkit/TempDir.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace tamble = quorvel::tamble;
using quorvel::ExitStatus;
namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using quorvel::testing::HogBuilder;
using quorvel::testing::ReadText;
using quorvel::testing::WriteFile;

// Each test runs in a fresh folder "work" with its "levels" folder; the archive and the mission
// file go to the folder above it, as the built-in directories say.
class TambleRun : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "work" / "levels");
        fs::current_path(root_ / "work");
    }

    int Run(const Args& args, const std::string& input) {
        std::istringstream in(input);
        std::ostringstream out;
        const int status = tamble::RunTamble(args, in, out);
        output_ = out.str();
        return status;
    }

    // Empties the folders of the run for the next case of a table; "work" stays the current one.
    void ClearFolders() {
        for (const fs::path& folder : {root_, root_ / "work"}) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (entry.path() != root_ / "work") {
                    fs::remove_all(entry.path());
                }
            }
        }
    }

    void Level(const std::string& name, const std::string& bytes) {
        WriteFile(root_ / "work" / "levels" / name, bytes);
    }

    struct ChildRun {
        int status = -1; // the exit status, or -1 when a signal ended the run
        std::string output;
    };

    // Runs tamble in a child process: a run that would block on a file is ended by the time
    // limit instead of hanging the tests, and a file-size limit makes the writes beyond it fail.
    ChildRun RunInChild(const Args& args, const std::string& input,
                        std::optional<rlim_t> fileSizeLimit = std::nullopt) {
        const quorvel::testing::ProcessResult run = quorvel::testing::RunForked(
            [&] {
                std::istringstream in(input);
                return tamble::RunTamble(args, in, std::cout);
            },
            {.timeLimit = std::chrono::seconds(10), .fileSizeLimit = fileSizeLimit});
        return {run.status, run.out};
    }

    // Gives back the current directory of before when the test ends.
    const quorvel::testing::TempDir scratch_{quorvel::testing::TempDir::Current};
    const fs::path root_ = scratch_.Path();
    std::string output_;
};

const char* const Usage = "Usage:\n"
                          "tamble [options] <msn/tamble> <levelsnames> <+XX secretlevel>\n"
                          "Possible options:\n"
                          "-h:<path of msn/tamble>. Default: ../\n"
                          "-r:<path of levelsnames>. Default: levels/\n"
                          "(any one character may stand for the colon; a path ends with / or "
                          "\\)\n"
                          "Enter filenames without extensions.\n"
                          "For levelsnames wildcards are allowed.\n"
                          "+XX secretlevel: XX must be replaced by the number of the level\n"
                          "                 the secretlevel is attached to.\n";

TEST_F(TambleRun, PacksLevelsAndSecretLevelAndWritesTheMissionFile) {
    Level("level01.rdl", "one");
    Level("LEVEL02.RDL", "two!");
    Level("level10.rdl", "ten");
    Level("secret1.rdl", "secret");

    EXPECT_EQ(Run({"MISSION", "LEVEL*", "+2", "SECRET*"}, "My Mission\nn\n"), ExitStatus::Success);
    EXPECT_EQ(output_, "Tamble\n"
                       "Opening file ../MISSION.hog...\n"
                       "Name of mission:"
                       "Mission only as multiplayer mission available ? (y/n)"
                       "Opening level levels/LEVEL01.RDL...Reading level...OK\n"
                       "Opening level levels/LEVEL02.RDL...Reading level...OK\n"
                       "Opening level levels/LEVEL10.RDL...Reading level...OK\n"
                       "Found secret level attached to level 2\n"
                       "Opening level levels/SECRET1.RDL...Reading level...OK\n"
                       "Order of levels.\n"
                       "1. LEVEL01.RDL\n"
                       "2. LEVEL02.RDL\n"
                       "3. LEVEL10.RDL\n"
                       "If you don't like this order changed it with a text editor\n"
                       "in the msn-file.\n");
    EXPECT_EQ(ReadText(root_ / "MISSION.hog"), HogBuilder()
                                                   .Entry("LEVEL01.RDL", "one")
                                                   .Entry("LEVEL02.RDL", "two!")
                                                   .Entry("LEVEL10.RDL", "ten")
                                                   .Entry("SECRET1.RDL", "secret")
                                                   .Text());
    EXPECT_EQ(ReadText(root_ / "MISSION.msn"), "name = My Mission\r\n"
                                               "type = normal\r\n"
                                               "num_levels = 3\r\n"
                                               "LEVEL01.RDL\r\n"
                                               "LEVEL02.RDL\r\n"
                                               "LEVEL10.RDL\r\n"
                                               "num_secrets = 1\r\n"
                                               "SECRET1.RDL,2\r\n");
}

TEST_F(TambleRun, HeaderReuseEmptyLevelsSortingAndAnswers) {
    Level("longname.rdl", "long");
    Level("a.rdl", "");
    Level("level2.rdl", "2");
    Level("level10.rdl", "10");

    // Blanks and line ends before the name are skipped; other answers before "y" are ignored.
    EXPECT_EQ(Run({"-h:", "M", "LONG*", "A", "LEVEL*", "+0", "A"}, "\n   Big. Mission\r\nxq\ny"),
              ExitStatus::Success);
    // The name field keeps the tail of the longer names before it; sizes of 0 are entries too.
    // A file named twice is listed twice and packed once.
    using namespace std::string_literals;
    EXPECT_EQ(ReadText(root_ / "work" / "M.hog"), HogBuilder()
                                                      .Entry("LONGNAME.RDL", "long")
                                                      .Entry("A.RDL\0ME.RDL"s, "")
                                                      .Entry("LEVEL10.RDL"s, "10")
                                                      .Entry("LEVEL2.RDL"s, "2")
                                                      .Text());
    EXPECT_NE(output_.find("Level levels/A.RDL is packed already.\n"), std::string::npos)
        << output_;
    EXPECT_EQ(ReadText(root_ / "work" / "M.msn"), "name = Big. Mission\r\n"
                                                  "type = anarchy\r\n"
                                                  "num_levels = 5\r\n"
                                                  "LONGNAME.RDL\r\n"
                                                  "A.RDL\r\n"
                                                  "LEVEL10.RDL\r\n"
                                                  "LEVEL2.RDL\r\n"
                                                  "A.RDL\r\n");
    EXPECT_NE(output_.find("Found secret level attached to level 0\n"), std::string::npos);
}

TEST_F(TambleRun, UsageHelpAndRefusedCommandLinesCreateNothing) {
    struct Case {
        Args args;
        int status;
        std::string output;
    };
    const Case cases[] = {
        {{}, ExitStatus::UsageError, std::string("Tamble\n") + Usage},
        {{"MISSION"}, ExitStatus::UsageError, std::string("Tamble\n") + Usage},
        {{"--help"}, ExitStatus::Success, std::string("Tamble\n") + Usage},
        {{"-q:x", "M", "L"}, ExitStatus::UsageError, "Tamble\nUnknown option q\n"},
        {{"-h:../", "M"},
         ExitStatus::UsageError,
         "Tamble\nNot enough parameters.\nTry tamble without parameters for usage.\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args, ""), c.status);
        EXPECT_EQ(output_, c.output);
    }
    EXPECT_TRUE(fs::is_empty(root_ / "work" / "levels"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
}

TEST_F(TambleRun, ExistingArchiveIsKeptUnlessTheAnswerIsY) {
    Level("level01.rdl", "new");
    WriteFile(root_ / "M.hog", "old archive");

    EXPECT_EQ(Run({"M", "LEVEL*"}, "Y\n"), ExitStatus::Failure);
    EXPECT_EQ(output_, "Tamble\nOpening file ../M.hog...\n"
                       "File ../M.hog exists. Overwrite (y/n)?HOG-file creating aborted.\n");
    EXPECT_EQ(ReadText(root_ / "M.hog"), "old archive");
    EXPECT_FALSE(fs::exists(root_ / "M.msn"));

    EXPECT_EQ(Run({"M", "LEVEL*"}, "y\nname\nn"), ExitStatus::Success);
    EXPECT_EQ(ReadText(root_ / "M.hog"), HogBuilder().Entry("LEVEL01.RDL", "new").Text());
}

TEST_F(TambleRun, SkippedFilesAndIllegalSecretNumbersAreReported) {
    Level("level01.rdl", "one");
    Level("secret1.rdl", "s");
    if (geteuid() == 0) {
        // Root opens any file; this one refuses to be opened for reading even for root.
        if (!fs::exists("/sys/bus/cpu/drivers_probe")) {
            GTEST_SKIP() << "no file here that root cannot open";
        }
        fs::create_symlink("/sys/bus/cpu/drivers_probe", root_ / "work" / "levels" / "level02.rdl");
    } else {
        Level("level02.rdl", "locked");
        fs::permissions(root_ / "work" / "levels" / "level02.rdl", fs::perms::none);
    }
    const bool haveShortFile = fs::exists("/sys/devices/system/cpu/online");
    if (haveShortFile) {
        // sysfs files claim 4096 bytes and hold fewer.
        fs::create_symlink("/sys/devices/system/cpu/online",
                           root_ / "work" / "levels" / "level03.rdl");
    }

    EXPECT_EQ(Run({"M", "NOPE", "LEVEL*", "+9", "SECRET*", "+1"}, "Name\nn\n"),
              ExitStatus::CompleteWithSkips);
    EXPECT_NE(output_.find("No file like levels/NOPE.rdl found.\n"), std::string::npos);
    EXPECT_NE(output_.find("Opening level levels/LEVEL02.RDL...Can't open level-file.\n"),
              std::string::npos);
    if (haveShortFile) {
        EXPECT_NE(output_.find("Opening level levels/LEVEL03.RDL...Reading level...Can't read "
                               "level.\n"),
                  std::string::npos);
    }
    EXPECT_NE(output_.find("Found secret level attached to level 1\nNo name for secret level.\n"),
              std::string::npos);
    EXPECT_NE(
        output_.find("Illegal number 9 for secret level.\nOrder of levels.\n1. LEVEL01.RDL\n"),
        std::string::npos);
    // The illegal secret level is neither packed nor counted nor listed.
    EXPECT_EQ(ReadText(root_ / "M.hog"), HogBuilder().Entry("LEVEL01.RDL", "one").Text());
    EXPECT_EQ(ReadText(root_ / "M.msn"),
              "name = Name\r\ntype = normal\r\nnum_levels = 1\r\nLEVEL01.RDL\r\n");
}

// The mission file and the archive always agree: every line names a member, every member has a
// line, the counts are the lines' counts, and each file is packed once.
TEST_F(TambleRun, TheMissionFileAndTheArchiveAgree) {
    Level("level01.rdl", "one");
    Level("level02.rdl", "two");
    Level("secret.rdl", "s");
    EXPECT_EQ(Run({"M", "+2", "LEVEL01", "+2", "SECRET", "LEVEL*", "+9", "LEVEL02"}, "N\nn\n"),
              ExitStatus::CompleteWithSkips);
    EXPECT_NE(output_.find("Illegal number 9 for secret level.\n"), std::string::npos);
    EXPECT_EQ(ReadText(root_ / "M.hog"), HogBuilder()
                                             .Entry("LEVEL01.RDL", "one")
                                             .Entry("LEVEL02.RDL", "two")
                                             .Entry("SECRET.RDL", "s")
                                             .Text());
    const std::string mission = ReadText(root_ / "M.msn");
    EXPECT_EQ(mission,
              "name = N\r\ntype = normal\r\nnum_levels = 2\r\nLEVEL01.RDL\r\nLEVEL02.RDL\r\n"
              "num_secrets = 2\r\nLEVEL01.RDL,2\r\nSECRET.RDL,2\r\n");
    // Read back as the game and the archive builder read them: the same names on both sides.
    const auto contents = quorvel::formats::ReadMissionContents(
        std::span(reinterpret_cast<const std::uint8_t*>(mission.data()), mission.size()));
    std::set<std::string> listed;
    for (const auto& level : contents.levels) {
        listed.insert(level.name);
    }
    for (const auto& secret : contents.secretLevels) {
        listed.insert(secret.name);
    }
    std::set<std::string> packed;
    const std::string archive = ReadText(root_ / "M.hog");
    for (const auto& member :
         quorvel::formats::WalkHog(
             std::span(reinterpret_cast<const std::uint8_t*>(archive.data()), archive.size()))
             .members) {
        packed.insert(member.name);
    }
    EXPECT_EQ(listed, packed);
    EXPECT_EQ(contents.Keyword("num_levels")->value, std::to_string(contents.levels.size()));
    EXPECT_EQ(contents.Keyword("num_secrets")->value, std::to_string(contents.secretLevels.size()));
}

TEST_F(TambleRun, EndOfInputAtAQuestionStopsAndWritesNothing) {
    Level("level01.rdl", "one");
    EXPECT_EQ(Run({"M", "LEVEL*"}, "  \n"), ExitStatus::Failure);
    EXPECT_EQ(output_,
              "Tamble\nOpening file ../M.hog...\nName of mission:\nNo mission name given.\n");

    EXPECT_EQ(Run({"M", "LEVEL*"}, "Name\nxqz"), ExitStatus::Failure);
    EXPECT_NE(output_.find("(y/n)\nNo answer given.\n"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
}

// A full disk wherever it strikes: the message, its cause, and the archive and mission file of
// before as they were, with nothing left beside them. The file-size limit stands in for the
// full disk: the mission file's first two lines take 28 bytes, the archive's signature and first
// header 20.
TEST_F(TambleRun, AFullDiskKeepsTheArchiveAndMissionFileOfBefore) {
    struct Case {
        rlim_t fileSizeLimit;
        std::vector<std::string> levels;
        std::string outputEnd;
    };
    const std::string cause = "Disk full. Error code: 39\n";
    const Case cases[] = {
        {0, {"one"}, "Can't write tamble-header.\n" + cause},
        {10, {"one"}, "Name of mission:Can't write MSN-file.\n" + cause},
        {30,
         {"1", "2"},
         "Opening level levels/LEVEL02.RDL...Reading level...Can't write levelhead.\n" + cause},
        {30,
         {std::string(20, 'x')},
         "Opening level levels/LEVEL01.RDL...Reading level...Can't write level.\n" + cause},
        {40, {"1"}, "Can't write MSN-file.\n" + cause},
    };
    for (const Case& c : cases) {
        for (const bool before : {true, false}) {
            ClearFolders();
            if (before) {
                WriteFile(root_ / "M.hog", "old archive");
                WriteFile(root_ / "M.msn", "old mission");
            }
            fs::create_directory(root_ / "work" / "levels");
            for (std::size_t i = 0; i < c.levels.size(); ++i) {
                Level("level0" + std::to_string(i + 1) + ".rdl", c.levels[i]);
            }
            const ChildRun run =
                RunInChild({"M", "LEVEL*"}, before ? "y\nName\nn\n" : "Name\nn\n", c.fileSizeLimit);
            EXPECT_EQ(run.status, ExitStatus::Failure) << c.outputEnd;
            EXPECT_TRUE(run.output.ends_with(c.outputEnd)) << run.output;
            if (before) {
                EXPECT_EQ(ReadText(root_ / "M.hog"), "old archive");
                EXPECT_EQ(ReadText(root_ / "M.msn"), "old mission");
            }
            // A new mission leaves nothing, not even a partial file under the real name.
            EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()),
                      before ? 3 : 1);
        }
    }
}

// Killed outright while it packs: the archive and the mission file of before are untouched.
TEST_F(TambleRun, KilledWhilePackingKeepsTheFilesOfBefore) {
    WriteFile(root_ / "M.hog", "old archive");
    WriteFile(root_ / "M.msn", "old mission");
    Level("level01.rdl", "one");
    Level("level02.rdl", std::string(64 << 20, 'b'));
    auto child = quorvel::testing::ChildProcess::Program({TAMBLE_BINARY, "M", "LEVEL*"},
                                                         {.input = "y\nName\nn\n"});
    // Stopped once the new archive holds the first level: the second one is being read.
    const auto midst = [&] {
        return quorvel::testing::PendingReplacementSize(root_ / "M.hog") >= 3 + 17 + 3;
    };
    ASSERT_TRUE(child.WaitUntil(midst, std::chrono::seconds(10)) && child.Pause()) << child.Out();
    EXPECT_EQ(ReadText(root_ / "M.hog"), "old archive");
    child.Signal(SIGKILL);
    child.Wait();
    EXPECT_EQ(ReadText(root_ / "M.hog"), "old archive");
    EXPECT_EQ(ReadText(root_ / "M.msn"), "old mission");
}

// Into a pipe the report is held and written in blocks; each question still stands there while
// the program waits for its answer, and Ctrl+C gets every line written before it, in its order.
TEST_F(TambleRun, APipeGetsEveryLineBeforeAQuestionAndAnInterrupt) {
    constexpr int Levels = 3000;
    for (int i = 0; i < Levels; ++i) {
        Level("L" + std::to_string(1000 + i) + ".rdl", std::string(200, 'x'));
    }
    auto child =
        quorvel::testing::ChildProcess::Program({TAMBLE_BINARY, "M", "L*"}, {.moreInput = true});
    const auto shows = [&](const std::string& text) {
        return child.WaitUntil([&] { return child.Out() == text; }, std::chrono::seconds(10));
    };
    std::string expected = "Tamble\nOpening file ../M.hog...\nName of mission:";
    ASSERT_TRUE(shows(expected)) << child.Out();
    child.SendInput("Name\n");
    expected += "Mission only as multiplayer mission available ? (y/n)";
    ASSERT_TRUE(shows(expected)) << child.Out();
    child.SendInput("n\n");
    child.CloseInput();
    // Stopped in the midst of the levels, then interrupted.
    constexpr std::uintmax_t EntrySize = quorvel::formats::HogEntryHeaderSize + 200;
    const auto midst = [&] {
        return quorvel::testing::PendingReplacementSize(root_ / "M.hog") > 1000 * EntrySize;
    };
    ASSERT_TRUE(child.WaitUntil(midst, std::chrono::seconds(10)) && child.Pause()) << child.Out();
    const std::uintmax_t written = quorvel::testing::PendingReplacementSize(root_ / "M.hog");
    child.Signal(SIGINT);
    child.Signal(SIGCONT);
    const auto run = child.Wait();
    ASSERT_EQ(run.signal, SIGINT) << run.out;
    // The last level's line may stand half written, as it did before its read.
    int lines = 0;
    for (; lines < Levels && expected.size() < run.out.size(); ++lines) {
        expected +=
            "Opening level levels/L" + std::to_string(1000 + lines) + ".RDL...Reading level...OK\n";
    }
    EXPECT_TRUE(expected.starts_with(run.out)) << run.out.substr(run.out.size() - 200);
    EXPECT_GE(static_cast<std::uintmax_t>(lines), (written - 3) / EntrySize);
    EXPECT_EQ(quorvel::testing::PendingReplacementSize(root_ / "M.hog"), 0u);
    EXPECT_FALSE(fs::exists(root_ / "M.hog"));
}

TEST_F(TambleRun, FifosAndDevicesAreRefusedWithoutWaitingOnThem) {
    Level("level01.rdl", "one");
    ASSERT_EQ(mkfifo((root_ / "work" / "levels" / "level02.rdl").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", root_ / "work" / "levels" / "level03.rdl");

    ChildRun run = RunInChild({"M", "LEVEL*"}, "Name\nn\n");
    EXPECT_EQ(run.status, ExitStatus::CompleteWithSkips);
    EXPECT_NE(run.output.find("Opening level levels/LEVEL02.RDL...Can't open level-file.\n"
                              "Opening level levels/LEVEL03.RDL...Can't open level-file.\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(ReadText(root_ / "M.hog"), HogBuilder().Entry("LEVEL01.RDL", "one").Text());
    EXPECT_EQ(ReadText(root_ / "M.msn"),
              "name = Name\r\ntype = normal\r\nnum_levels = 1\r\nLEVEL01.RDL\r\n");

    // An archive or mission file name taken by a FIFO or a device is not written to, nor replaced.
    struct Target {
        std::string name;
        bool fifo; // else a link to /dev/null
        std::string outputEnd;
    };
    const std::string refused = "Not a regular file. Error code: 5\n";
    const Target targets[] = {
        {"F.hog", true, "Opening file ../F.hog...\nCan't create HOG-file.\n" + refused},
        {"N.hog", false, "Opening file ../N.hog...\nCan't create HOG-file.\n" + refused},
        {"G.msn", true, "Opening file ../G.hog...\nCan't create MSN-file.\n" + refused},
        {"D.msn", false, "Opening file ../D.hog...\nCan't create MSN-file.\n" + refused},
    };
    for (const Target& t : targets) {
        const fs::path path = root_ / t.name;
        if (t.fifo) {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else {
            fs::create_symlink("/dev/null", path);
        }
        run = RunInChild({path.stem().string(), "LEVEL*"}, "Name\nn\n");
        EXPECT_EQ(run.status, ExitStatus::Failure) << t.name;
        EXPECT_TRUE(run.output.ends_with(t.outputEnd)) << run.output;
        EXPECT_EQ(fs::symlink_status(path).type(),
                  t.fifo ? fs::file_type::fifo : fs::file_type::symlink);
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(TambleRun, LevelNamesWithControlBytesAreSkipped) {
    Level("level01.rdl", "one");
    struct Case {
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        {"level\r\n2.rdl", "LEVEL??2.RDL"},
        {"lev\x1b[2J.rdl", "LEV?[2J.RDL"},
        {"lev\t\x7f.rdl", "LEV??.RDL"},
    };
    for (const Case& c : cases) {
        Level(c.name, "bad");
    }
    EXPECT_EQ(Run({"M", "LEV*"}, "Name\nn\n"), ExitStatus::CompleteWithSkips);
    for (const Case& c : cases) {
        EXPECT_NE(output_.find("Name of level levels/" + c.shown +
                               " holds control characters, skipped.\n"),
                  std::string::npos)
            << output_;
    }
    EXPECT_EQ(ReadText(root_ / "M.hog"), HogBuilder().Entry("LEVEL01.RDL", "one").Text());
    EXPECT_EQ(ReadText(root_ / "M.msn"),
              "name = Name\r\ntype = normal\r\nnum_levels = 1\r\nLEVEL01.RDL\r\n");
}

TEST_F(TambleRun, RunsAsAProgramInAPipe) {
    Level("level01.rdl", "one");
    const quorvel::testing::ProcessResult run = quorvel::testing::RunProgram(
        {TAMBLE_BINARY, "MISSION", "LEVEL*"}, {.input = "My Mission\nn\n"});
    EXPECT_EQ(run.status, ExitStatus::Success);
    EXPECT_NE(run.out.find("Reading level...OK\nOrder of levels.\n1. LEVEL01.RDL\n"),
              std::string::npos);
    EXPECT_EQ(ReadText(root_ / "MISSION.hog"), HogBuilder().Entry("LEVEL01.RDL", "one").Text());
}

} // namespace

// A backslash separates directories in both options, as in every name these programs take.
TEST_F(TambleRun, BackslashesInTheDirectoryOptionsSeparateDirectories) {
    struct Case {
        Args args;
        fs::path levelFolder; // below "work"
        fs::path archive;     // below "work"; the mission file lies beside it
    };
    const Case cases[] = {
        {{"-h:out\\", "M", "LEVEL*"}, "levels", "out/M.hog"},
        {{"-r:lv\\", "-h:", "M", "LEVEL*"}, "lv", "M.hog"},
        {{"-h:out\\deep\\", "-r:lv\\in\\", "M", "LEVEL*"}, "lv/in", "out/deep/M.hog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive.string());
        fs::create_directories(root_ / "work" / c.levelFolder);
        fs::create_directories((root_ / "work" / c.archive).parent_path());
        WriteFile(root_ / "work" / c.levelFolder / "level01.rdl", "one");
        EXPECT_EQ(Run(c.args, "N\nn\n"), ExitStatus::Success) << output_;
        EXPECT_EQ(ReadText(root_ / "work" / c.archive),
                  HogBuilder().Entry("LEVEL01.RDL", "one").Text());
        fs::path mission = root_ / "work" / c.archive;
        EXPECT_TRUE(fs::exists(mission.replace_extension(".msn")));
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            EXPECT_EQ(entry.path().filename().string().find('\\'), std::string::npos)
                << entry.path();
        }
    }
}

// Names match existing files without regard to case when files are created: the existing file
// is asked about, emptied and rewritten under its own name, and no second file appears.
TEST_F(TambleRun, ExistingFilesAndFoldersMatchWithoutRegardToCase) {
    struct Case {
        std::string archive;     // existing, in the folder above "work"
        std::string mission;     // existing beside it
        std::string levelFolder; // below "work", holding level01.rdl
        std::string input;
        int status;
        std::string archiveBytes; // afterwards
    };
    const std::string packed = HogBuilder().Entry("LEVEL01.RDL", "one").Text();
    const Case cases[] = {
        {"M.HOG", "M.MSN", "levels", "y\nN\nn\n", ExitStatus::Success, packed},
        {"m.Hog", "m.msn", "LEVELS", "y\nN\nn\n", ExitStatus::Success, packed},
        {"M.HOG", "M.MSN", "Levels", "n\n", ExitStatus::Failure, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive + " " + c.levelFolder);
        ClearFolders();
        fs::create_directories(root_ / "work" / c.levelFolder);
        WriteFile(root_ / "work" / c.levelFolder / "level01.rdl", "one");
        WriteFile(root_ / c.archive, "old");
        WriteFile(root_ / c.mission, "old");
        EXPECT_EQ(Run({"M", "LEVEL*"}, c.input), c.status) << output_;
        EXPECT_NE(output_.find("File ../M.hog exists. Overwrite (y/n)?"), std::string::npos);
        EXPECT_EQ(ReadText(root_ / c.archive), c.archiveBytes);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{c.archive, c.mission, "work"}));
    }
}

// The mission file carries NAME.EXT of 8 and 3 characters without blanks: other names are
// skipped with a message, and names that differ only in case are one file, packed once.
TEST_F(TambleRun, NamesTheMissionFileCannotCarryAreSkipped) {
    struct Case {
        std::vector<std::string> files;
        std::string message; // "" for none
        int status;
        std::string levelLines;
    };
    const Case cases[] = {
        {{"MY LEV.RDL", "level01.rdl"},
         "Name of level levels/MY LEV.RDL is not a DOS name (NAME.EXT of at most 8 and 3 "
         "characters), skipped.\n",
         ExitStatus::CompleteWithSkips,
         "num_levels = 1\r\nLEVEL01.RDL\r\n"},
        {{"LEVEL0001.RDL"},
         "Name of level levels/LEVEL0001.RDL is not a DOS name",
         ExitStatus::CompleteWithSkips,
         "num_levels = 0\r\n"},
        {{"LEVEL.B.RDL"},
         "Name of level levels/LEVEL.B.RDL is not a DOS name",
         ExitStatus::CompleteWithSkips,
         "num_levels = 0\r\n"},
        {{"LEVEL,2.RDL"},
         "Name of level levels/LEVEL,2.RDL is not a DOS name",
         ExitStatus::CompleteWithSkips,
         "num_levels = 0\r\n"},
        {{"level1.rdl", "LEVEL1.RDL", "Level1.Rdl"},
         "",
         ExitStatus::Success,
         "num_levels = 1\r\nLEVEL1.RDL\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.front());
        ClearFolders();
        fs::create_directories(root_ / "work" / "levels");
        for (const std::string& file : c.files) {
            Level(file, "x");
        }
        EXPECT_EQ(Run({"M", "*"}, "N\nn\n"), c.status) << output_;
        if (!c.message.empty()) {
            EXPECT_NE(output_.find(c.message), std::string::npos) << output_;
        }
        EXPECT_EQ(ReadText(root_ / "M.msn"), "name = N\r\ntype = normal\r\n" + c.levelLines);
        const std::string archive = ReadText(root_ / "M.hog");
        const std::size_t entries = (archive.size() - 3) / 18;
        EXPECT_EQ(entries, c.levelLines.find(".RDL") == std::string::npos ? 0u : 1u);
    }
}

TEST_F(TambleRun, TheOverwriteAnswerTakesItsWholeLine) {
    Level("level01.rdl", "one");
    WriteFile(root_ / "M.hog", "old");
    EXPECT_EQ(Run({"M", "LEVEL*"}, "yes\nMy name\nn\n"), ExitStatus::Success) << output_;
    EXPECT_EQ(ReadText(root_ / "M.msn"),
              "name = My name\r\ntype = normal\r\nnum_levels = 1\r\nLEVEL01.RDL\r\n");
}

// A reader that goes away (tamble ... | head) does not end the packing: the archive and the
// mission file are complete, and the status is the run's own.
TEST_F(TambleRun, AReportReaderThatGoesAwayDoesNotStopThePacking) {
    for (int i = 1; i <= 9; ++i) {
        Level("level0" + std::to_string(i) + ".rdl", std::string(1000, 'x'));
    }
    int report[2];
    int input[2];
    ASSERT_EQ(pipe(report), 0);
    ASSERT_EQ(pipe(input), 0);
    close(report[0]); // the reader is gone before the first line
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(report[1], STDOUT_FILENO);
        execl(TAMBLE_BINARY, TAMBLE_BINARY, "M", "*", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(report[1]);
    close(input[0]);
    constexpr char answers[] = "My Mission\nn\n";
    ASSERT_EQ(write(input[1], answers, sizeof answers - 1),
              static_cast<ssize_t>(sizeof answers - 1));
    close(input[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), ExitStatus::Success);
    EXPECT_EQ(ReadText(root_ / "M.hog").size(), 3u + 9u * (17u + 1000u));
    const std::string mission = ReadText(root_ / "M.msn");
    EXPECT_NE(mission.find("num_levels = 9\r\n"), std::string::npos) << mission;
    EXPECT_TRUE(mission.ends_with("LEVEL09.RDL\r\n")) << mission;
}
