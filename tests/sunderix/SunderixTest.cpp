// SPDX-License-Identifier: GPL-3.0-or-later
#include "sunderix/Sunderix.h"

#include "doslayer/Keyboard.h"
#include "doslayer/TranscriptScreen.h"
#include "testkit/ChildProcess.h"
#include "testkit/FileSizeLimit.h"
#include "testkit/HogBuilder.h"
#include "testkit/TempDir.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace doslayer = quorvel::doslayer;
namespace sunderix = quorvel::sunderix;

using quorvel::testing::HogBuilder;
using quorvel::testing::ReadText;
using quorvel::testing::TempDir;
using quorvel::testing::WriteFile;

const std::string Banner = "SUNDERIX.EXE  1.1\n"
                           "Splits Registered Descent HOG file into components\n"
                           "\n"
                           "You may press ESC to interrupt program run.\n"
                           "Press a key to begin.\n"
                           "\n";

// Takes the starting key, then shows a key waiting from the given look on.
class ScriptedKeyboard : public doslayer::Keyboard {
public:
    ScriptedKeyboard(int key, int fromLook) : key_(key), fromLook_(fromLook) {}
    int WaitKey() override { return 'x'; }
    std::optional<int> KeyWaiting() override {
        if (++looks_ < fromLook_) {
            return std::nullopt;
        }
        return key_;
    }

private:
    int key_;
    int fromLook_;
    int looks_ = 0;
};

struct Outcome {
    int status;
    std::string transcript;
};

Outcome Split(const std::vector<std::string>& arguments, doslayer::Keyboard& keyboard) {
    std::ostringstream out;
    doslayer::TranscriptScreen screen(out);
    const int status = sunderix::RunSunderix(arguments, screen, keyboard);
    return {status, out.str()};
}

Outcome Split(const std::vector<std::string>& arguments, const std::string& keys = "x") {
    std::istringstream in(keys);
    doslayer::StreamKeyboard keyboard(in);
    return Split(arguments, keyboard);
}

std::string LogHead(const std::string& archive) {
    return "\r\nModules of file " + archive + ":\r\n(file name, size in bytes)\r\n\n";
}

TEST(Sunderix, WritesEveryMemberAndTheLog) {
    const TempDir scratch(TempDir::Current);
    WriteFile("LEVEL01.RDL", "an old file, replaced");
    // A 13-character name has no terminator; bytes after a terminator are the tail of an
    // earlier name and mean nothing.
    WriteFile("MYGAME.HOG", HogBuilder()
                                .Entry("LEVEL01.RDL", "level one")
                                .Entry("ABCDEFGHI.RDL", std::string(70000, 'z'))
                                .Entry(std::string("E.RDL\0FGHI.RDL", 13), "")
                                .Text());
    const Outcome outcome = Split({"MYGAME.HOG"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.transcript, Banner + "LEVEL01.RDL      9\n"
                                           "ABCDEFGHI.RDL      70000\n"
                                           "E.RDL      0\n"
                                           "\n"
                                           "Results logged to file MYGAME.LOG\n");
    EXPECT_EQ(ReadText("LEVEL01.RDL"), "level one");
    EXPECT_EQ(ReadText("ABCDEFGHI.RDL"), std::string(70000, 'z'));
    EXPECT_EQ(ReadText("E.RDL"), "");
    EXPECT_EQ(ReadText("MYGAME.LOG"), LogHead("MYGAME.HOG") + "LEVEL01.RDL      9\r\n"
                                                              "ABCDEFGHI.RDL    70000\r\n"
                                                              "E.RDL            0\r\n");
}

// Members larger than the block read with a header: each one's bytes, and the headers after them,
// whether read alone or with the next member's first bytes.
TEST(Sunderix, LargeMembersComeWhole) {
    const TempDir scratch(TempDir::Current);
    std::vector<std::string> data;
    for (const std::size_t size : {200000u, 150000u, 3u, 70000u, 0u}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<char>((i * 13 + size) % 251);
        }
        data.push_back(bytes);
    }
    HogBuilder archive;
    std::string screen = Banner;
    for (std::size_t i = 0; i < data.size(); ++i) {
        archive.Entry("M" + std::to_string(i) + ".RDL", data[i]);
        screen += "M" + std::to_string(i) + ".RDL      " + std::to_string(data[i].size()) + "\n";
    }
    WriteFile("L.HOG", archive.Text());
    const Outcome outcome = Split({"L.HOG"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.transcript, screen + "\nResults logged to file L.LOG\n");
    for (std::size_t i = 0; i < data.size(); ++i) {
        EXPECT_EQ(ReadText("M" + std::to_string(i) + ".RDL"), data[i]) << i;
    }
}

// A member whose name matches an existing file without regard to case replaces that file, which
// keeps its name; the log beside an archive of another case is the existing log.
TEST(Sunderix, MembersAndTheLogReplaceFilesOfAnotherCase) {
    const TempDir scratch(TempDir::Current);
    std::filesystem::create_directory("maps");
    WriteFile("a.rdl", "old");
    WriteFile("maps/Deep.Rdl", "old");
    WriteFile("mygame.log", "old log");
    WriteFile("mygame.hog",
              HogBuilder().Entry("A.RDL", "new").Entry("MAPS\\DEEP.RDL", "deep").Text());
    const Outcome outcome = Split({"MYGAME.HOG"});
    EXPECT_EQ(outcome.status, 0) << outcome.transcript;
    EXPECT_EQ(ReadText("a.rdl"), "new");
    EXPECT_EQ(ReadText("maps/Deep.Rdl"), "deep");
    EXPECT_EQ(ReadText("mygame.log"), LogHead("MYGAME.HOG") + "A.RDL            3\r\n"
                                                              "MAPS\\DEEP.RDL    4\r\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
        names.push_back(entry.path().lexically_relative(".").string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.rdl", "maps", "maps/Deep.Rdl", "mygame.hog",
                                               "mygame.log"}));
}

TEST(Sunderix, DefaultsToDescentHogAndSplitsAnySignature) {
    const TempDir scratch(TempDir::Current);
    std::string archive = HogBuilder().Entry("A.RDL", "a").Text();
    archive.replace(0, 3, "XYZ");
    WriteFile("DESCENT.HOG", archive);
    const Outcome outcome = Split({});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(ReadText("A.RDL"), "a");
    EXPECT_EQ(ReadText("DESCENT.LOG"), LogHead("DESCENT.HOG") + "A.RDL            1\r\n");
}

TEST(Sunderix, SignatureOnlyGivesTheLogHead) {
    const TempDir scratch(TempDir::Current);
    std::filesystem::create_directory("sub.d");
    WriteFile("sub.d/empty", "DHF");
    // No dot in the last element: the log gets one, beside the archive.
    const Outcome outcome = Split({"sub.d/empty"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.transcript, Banner + "\nResults logged to file sub.d/empty.LOG\n");
    EXPECT_EQ(ReadText("sub.d/empty.LOG"), LogHead("sub.d/empty"));
    EXPECT_EQ(ReadText("sub.d/empty"), "DHF");
}

TEST(Sunderix, EscBetweenMembersInterrupts) {
    const TempDir scratch(TempDir::Current);
    WriteFile("MYGAME.HOG", HogBuilder().Entry("A.RDL", "a").Entry("B.RDL", "b").Text());
    ScriptedKeyboard keyboard(doslayer::EscKey, 2);
    const Outcome outcome = Split({"MYGAME.HOG"}, keyboard);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.transcript, Banner + "A.RDL      1\n"
                                           "\n*** Processing interrupted by user ***\n"
                                           "\nResults logged to file MYGAME.LOG\n");
    EXPECT_EQ(ReadText("A.RDL"), "a");
    EXPECT_FALSE(std::filesystem::exists("B.RDL"));
    EXPECT_EQ(ReadText("MYGAME.LOG"), LogHead("MYGAME.HOG") + "A.RDL            1\r\n");

    // ESC at the banner only starts the run; another key waiting is not taken.
    EXPECT_EQ(Split({"MYGAME.HOG"}, "\x1b").status, 0);
    ScriptedKeyboard other('a', 1);
    EXPECT_EQ(Split({"MYGAME.HOG"}, other).status, 0);
    EXPECT_EQ(ReadText("B.RDL"), "b");
}

TEST(Sunderix, TruncatedArchiveEndsQuietly) {
    struct Case {
        const char* what;
        std::string archive;
        std::string screen;
        std::string member; // what A.RDL holds
    };
    const std::string full = HogBuilder().Entry("A.RDL", "abcdef").Text();
    // Larger than the block read with its header: the rest is copied straight from the archive.
    std::string bigData(200000, '\0');
    for (std::size_t i = 0; i < bigData.size(); ++i) {
        bigData[i] = static_cast<char>(i * 7 % 251);
    }
    const std::string big = HogBuilder().Entry("A.RDL", bigData).Text();
    const Case cases[] = {
        {"inside the data", full.substr(0, full.size() - 2), "A.RDL      6\n", "abcd"},
        {"inside a large member's data", big.substr(0, big.size() - 50000), "A.RDL      200000\n",
         bigData.substr(0, 150000)},
        {"after the name field", full.substr(0, 3 + 13), "A.RDL      ", ""},
        {"inside the size field", full.substr(0, 3 + 15), "A.RDL      ", ""},
    };
    for (const Case& c : cases) {
        const TempDir scratch(TempDir::Current);
        WriteFile("T.HOG", c.archive);
        const Outcome outcome = Split({"T.HOG"});
        EXPECT_EQ(outcome.status, 1) << c.what;
        EXPECT_EQ(outcome.transcript, Banner + c.screen + "\nResults logged to file T.LOG\n")
            << c.what;
        EXPECT_EQ(ReadText("A.RDL"), c.member) << c.what;
    }
    // Inside a name field: no member file under a partial name.
    const TempDir scratch(TempDir::Current);
    WriteFile("T.HOG", full + "B.R");
    const Outcome outcome = Split({"T.HOG"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript, Banner + "A.RDL      6\n\nResults logged to file T.LOG\n");
    EXPECT_FALSE(std::filesystem::exists("B.R"));
}

TEST(Sunderix, NeverWritesOutsideTheCurrentDirectory) {
    const TempDir scratch(TempDir::Current);
    std::filesystem::create_directory("work");
    std::filesystem::current_path("work");
    ASSERT_FALSE(std::filesystem::exists("/tmp/evil"));
    for (const std::string name : {"../evil", "..\\evil", "/tmp/evil", "a/../../evil"}) {
        WriteFile("E.HOG", HogBuilder().Entry(name, "payload").Text());
        const Outcome outcome = Split({"E.HOG"});
        EXPECT_EQ(outcome.status, 1) << name;
        EXPECT_EQ(outcome.transcript, Banner + "Error creating " + name +
                                          "\nError code: 5\nResults logged to file E.LOG\n")
            << name;
    }
    EXPECT_FALSE(std::filesystem::exists("../evil"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/evil"));
}

TEST(Sunderix, BackslashSeparatesDirectories) {
    const TempDir scratch(TempDir::Current);
    std::filesystem::create_directory("levels");
    WriteFile("D.HOG", HogBuilder().Entry("levels\\A.RDL", "a").Entry("nodir\\B.RDL", "b").Text());
    const Outcome outcome = Split({"D.HOG"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(ReadText("levels/A.RDL"), "a");
    EXPECT_EQ(outcome.transcript, Banner + "levels\\A.RDL      1\n"
                                           "Error creating nodir\\B.RDL\nError code: 3\n"
                                           "Results logged to file D.LOG\n");
}

// Every file and symbolic link below the directory, with what it holds or points to.
std::map<std::string, std::string> Contents(const std::filesystem::path& root) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        if (entry.is_symlink()) {
            contents[name] = "link to " + std::filesystem::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            contents[name] = ReadText(entry.path());
        } else {
            contents[name] = "directory";
        }
    }
    return contents;
}

struct LinkCase {
    const char* what;
    std::function<void()> setUp; // in the current directory "work", beside "outside"
    std::string member;
    std::string screen; // after the banner
};

TEST(Sunderix, NoLinkLeadsAWriteOutOfTheCurrentDirectory) {
    namespace fs = std::filesystem;
    const auto memberRefused = [](const std::string& name) {
        return "Error creating " + name + "\nError code: 5\nResults logged to file E.LOG\n";
    };
    const std::string logRefused = "Error creating log results file.Error code: 5\n";
    const LinkCase cases[] = {
        {"a symbolic link to a file outside, absolute target",
         [] { fs::create_symlink(fs::absolute("../outside/target"), "A.RDL"); }, "A.RDL",
         memberRefused("A.RDL")},
        {"a symbolic link to a file outside, relative target",
         [] { fs::create_symlink("../outside/target", "A.RDL"); }, "A.RDL", memberRefused("A.RDL")},
        {"a dangling link", [] { fs::create_symlink("../outside/new.rdl", "A.RDL"); }, "A.RDL",
         memberRefused("A.RDL")},
        {"a link to a directory outside", [] { fs::create_symlink("../outside", "SUB"); },
         "SUB\\X.RDL", memberRefused("SUB\\X.RDL")},
        {"a directory link named in another case", [] { fs::create_symlink("../outside", "SUB"); },
         "sub\\X.RDL", memberRefused("sub\\X.RDL")},
        {"a directory link inside a directory matched without case",
         [] {
             fs::create_directory("Lv");
             fs::create_symlink("../../outside", "Lv/Sub");
         },
         "LV\\SUB\\X.RDL", memberRefused("LV\\SUB\\X.RDL")},
        {"a hard link to a file outside",
         [] { fs::create_hard_link("../outside/target", "A.RDL"); }, "A.RDL",
         memberRefused("A.RDL")},
        {"the log as a symbolic link", [] { fs::create_symlink("../outside/target", "E.LOG"); },
         "A.RDL", logRefused},
        {"the log as a dangling link", [] { fs::create_symlink("../outside/new.log", "E.LOG"); },
         "A.RDL", logRefused},
        {"the log as a hard link", [] { fs::create_hard_link("../outside/target", "E.LOG"); },
         "A.RDL", logRefused},
    };
    for (const LinkCase& c : cases) {
        const TempDir scratch(TempDir::Current);
        fs::create_directory("outside");
        WriteFile("outside/target", "outside bytes");
        fs::create_directory("work");
        fs::current_path("work");
        c.setUp();
        WriteFile("E.HOG", HogBuilder().Entry(c.member, "payload").Text());
        const auto outside = Contents("../outside");
        const Outcome outcome = Split({"E.HOG"});
        EXPECT_EQ(outcome.status, 1) << c.what;
        EXPECT_EQ(outcome.transcript, Banner + c.screen) << c.what;
        EXPECT_EQ(Contents("../outside"), outside) << c.what;
    }
}

TEST(Sunderix, DirectoriesMatchWithoutCaseAndTheLogLiesBesideTheArchive) {
    const TempDir scratch(TempDir::Current);
    std::filesystem::create_directories("outside/arch");
    std::filesystem::create_directories("work/Lv/Sub");
    WriteFile("outside/arch/E.HOG", HogBuilder().Entry("LV\\sub\\A.RDL", "a").Text());
    std::filesystem::current_path("work");
    // The archive's own path may pass through a link: only the log's last element is checked.
    std::filesystem::create_symlink("../outside/arch", "in");
    const Outcome outcome = Split({"in/E.HOG"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(ReadText("Lv/Sub/A.RDL"), "a");
    EXPECT_EQ(ReadText("../outside/arch/E.LOG"), LogHead("in/E.HOG") + "LV\\sub\\A.RDL     1\r\n");
}

TEST(Sunderix, RefusesAFifoAsMemberOrLog) {
    // Opened for reading and writing, a FIFO never waits for its other end: no fault can hang
    // this test.
    const TempDir scratch(TempDir::Current);
    WriteFile("E.HOG", HogBuilder().Entry("A.RDL", "a").Text());
    ASSERT_EQ(mkfifo("A.RDL", 0666), 0);
    Outcome outcome = Split({"E.HOG"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript,
              Banner + "Error creating A.RDL\nError code: 5\nResults logged to file E.LOG\n");
    EXPECT_TRUE(std::filesystem::is_fifo("A.RDL"));

    std::filesystem::remove("A.RDL");
    std::filesystem::remove("E.LOG");
    ASSERT_EQ(mkfifo("E.LOG", 0666), 0);
    outcome = Split({"E.HOG"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript, Banner + "Error creating log results file.Error code: 5\n");
    EXPECT_TRUE(std::filesystem::is_fifo("E.LOG"));
    EXPECT_FALSE(std::filesystem::exists("A.RDL"));
}

TEST(Sunderix, ControlBytesOfNamesShowAsQuestionMarks) {
    const TempDir scratch(TempDir::Current);
    const std::string escape = "A\x1b[2J.RDL";
    const std::string tabAndDelete = "B\t\x7f.RDL";
    const std::string lineEnd = "C\r\n.RDL";
    WriteFile("N.HOG",
              HogBuilder().Entry(escape, "a").Entry(tabAndDelete, "b").Entry(lineEnd, "c").Text());
    const Outcome outcome = Split({"N.HOG"});
    EXPECT_EQ(outcome.status, 0);
    // The member files keep the names' bytes.
    EXPECT_EQ(ReadText(escape), "a");
    EXPECT_EQ(ReadText(tabAndDelete), "b");
    EXPECT_EQ(ReadText(lineEnd), "c");
    EXPECT_EQ(ReadText("N.LOG"), LogHead("N.HOG") + "A?[2J.RDL        1\r\n"
                                                    "B??.RDL          1\r\n"
                                                    "C??.RDL          1\r\n");
    // On the screen a CR and an LF act as in any text; the other control bytes show as "?".
    EXPECT_EQ(outcome.transcript, Banner + "A?[2J.RDL      1\n"
                                           "B??.RDL      1\n"
                                           "C\n"
                                           ".RDL      1\n"
                                           "\nResults logged to file N.LOG\n");
}

TEST(Sunderix, RefusesToReplaceTheArchiveOrTheLog) {
    const TempDir scratch(TempDir::Current);
    const std::string archive = HogBuilder().Entry("S.HOG", "x").Text();
    WriteFile("S.HOG", archive);
    Outcome outcome = Split({"S.HOG"});
    EXPECT_EQ(outcome.transcript,
              Banner + "Error creating S.HOG\nError code: 32\nResults logged to file S.LOG\n");
    EXPECT_EQ(ReadText("S.HOG"), archive);

    // The log of this run, whether it is new or waits to replace the log of an earlier run.
    WriteFile("L.HOG", HogBuilder().Entry("L.LOG", "x").Text());
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before);
        if (before) {
            WriteFile("L.LOG", "the log of before");
        }
        outcome = Split({"L.HOG"});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.transcript,
                  Banner + "Error creating L.LOG\nError code: 32\nResults logged to file L.LOG\n");
        EXPECT_EQ(ReadText("L.LOG"), LogHead("L.HOG"));
    }

    // An archive named like its log.
    WriteFile("A.LOG", archive);
    outcome = Split({"A.LOG"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript, Banner + "Error creating log results file.Error code: 32\n");
    EXPECT_EQ(ReadText("A.LOG"), archive);
}

// A full disk: a member that could not be written completely is removed, or, where a file of its
// name was there before, that file stays as it was; the log says the member failed. A log that
// cannot be written completely does not replace the log of before.
TEST(Sunderix, AFullDiskLeavesNoPartialMemberAndKeepsTheFilesOfBefore) {
    const TempDir scratch(TempDir::Current);
    const std::string data(100000, 'a');
    WriteFile("F.HOG", HogBuilder().Entry("A.RDL", data).Entry("B.RDL", "b").Text());
    const std::string transcript = Banner + "A.RDL      100000\nError writing to new file.\n"
                                            "Error code: 39\nResults logged to file F.LOG\n";
    const std::string log = LogHead("F.HOG") + "A.RDL            100000\r\n"
                                               "A.RDL            not written (Error code: 39)\r\n";
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before);
        if (before) {
            WriteFile("A.RDL", "the member of before");
        }
        Outcome outcome;
        {
            quorvel::testing::FileSizeLimit full(1000); // room for the log, not for the member
            outcome = Split({"F.HOG"});
        }
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.transcript, transcript);
        EXPECT_EQ(ReadText("F.LOG"), log);
        EXPECT_EQ(std::filesystem::exists("A.RDL"), before);
        if (before) {
            EXPECT_EQ(ReadText("A.RDL"), "the member of before");
        }
        EXPECT_FALSE(std::filesystem::exists("B.RDL"));
    }

    Outcome outcome;
    {
        quorvel::testing::FileSizeLimit full(10);
        outcome = Split({"F.HOG"});
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript, Banner + "Error writing to log file.\nError code: 39\n");
    EXPECT_EQ(ReadText("F.LOG"), log);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.RDL", "F.HOG", "F.LOG"}));
}

// Stopped while it copies a member that replaces a file: the file of that name from before stays.
// Killed outright, the log of before stays too; ended by an interrupt or a terminate, the run's
// log (up to the member) takes its place, and no hidden temporary file is left in the folder.
TEST(SunderixProgram, StoppedWhileSplittingKeepsTheFileOfBefore) {
    const TempDir scratch(TempDir::Current);
    WriteFile("F.HOG", HogBuilder().Entry("BIG.RDL", std::string(64 << 20, 'b')).Text());
    for (const int signal : {SIGKILL, SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        WriteFile("BIG.RDL", "the member of before");
        WriteFile("F.LOG", "the log of before");
        auto child =
            quorvel::testing::ChildProcess::Program({SUNDERIX_PROGRAM, "F.HOG"}, {.input = "x"});
        // Stopped once the member's replacement is being written.
        const auto midst = [] { return quorvel::testing::PendingReplacementSize("BIG.RDL") > 0; };
        if (!(child.WaitUntil(midst, std::chrono::seconds(10)) && child.Pause())) {
            ASSERT_NE(child.Out().find("BIG.RDL      "), std::string::npos) << child.Out();
            GTEST_SKIP() << "the copy ended before the run could be stopped";
        }
        child.Signal(signal);
        ::kill(child.Pid(), SIGCONT);
        EXPECT_EQ(child.Wait().signal, signal);
        EXPECT_EQ(ReadText("BIG.RDL"), "the member of before");
        if (signal == SIGKILL) {
            EXPECT_EQ(ReadText("F.LOG"), "the log of before");
            for (const std::string& name : quorvel::testing::NamesIn(".")) {
                if (name.front() == '.') {
                    std::filesystem::remove(name); // what nothing could remove
                }
            }
            continue;
        }
        // The stop may come before the member's line is logged.
        const std::string log = ReadText("F.LOG");
        EXPECT_TRUE(log == LogHead("F.HOG") ||
                    log == LogHead("F.HOG") + "BIG.RDL          67108864\r\n")
            << log;
        EXPECT_EQ(quorvel::testing::NamesIn("."),
                  (std::vector<std::string>{"BIG.RDL", "F.HOG", "F.LOG"}));
    }
}

// The members' lines are held back and written in blocks; whatever ends the run, the log lists
// every member begun, and a log that cannot grow fails at the line that meets the limit, the
// members after it not begun.
TEST(Sunderix, TheLogListsEveryMemberWhateverEndsTheRun) {
    const TempDir scratch(TempDir::Current);
    HogBuilder archive;
    std::string fullLog = LogHead("F.HOG");
    for (int i = 1; i <= 60; ++i) {
        const std::string name = "M" + std::to_string(i) + ".RDL";
        archive.Entry(name, "x");
        fullLog += name + std::string(17 - name.size(), ' ') + "1\r\n";
    }
    WriteFile("F.HOG", archive.Text());
    std::filesystem::create_directory("bad");
    std::filesystem::current_path("bad");
    std::filesystem::create_directory("M3.RDL"); // no file can be created under that name
    Outcome outcome = Split({"../F.HOG"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript, Banner + "M1.RDL      1\nM2.RDL      1\nError creating M3.RDL\n"
                                           "Error code: 5\nResults logged to file ../F.LOG\n");
    const std::string headAndTwo =
        LogHead("../F.HOG") + "M1.RDL           1\r\nM2.RDL           1\r\n";
    EXPECT_EQ(ReadText("../F.LOG"), headAndTwo);
    std::filesystem::current_path("..");
    // A new log: one that replaced the log of before would be written only when complete.
    std::filesystem::remove("F.LOG");

    constexpr std::size_t limit = 1000;
    std::string screen = Banner;
    int members = 0;
    for (std::size_t end = LogHead("F.HOG").size(); end <= limit; end += 20) {
        ++members;
        screen += "M" + std::to_string(members) + ".RDL      1\n";
    }
    {
        quorvel::testing::FileSizeLimit full(limit);
        outcome = Split({"F.HOG"});
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript, screen + "Error writing to log file.\nError code: 39\n"
                                           "Results logged to file F.LOG\n");
    EXPECT_EQ(ReadText("F.LOG"), fullLog.substr(0, limit));
    EXPECT_EQ(ReadText("M" + std::to_string(members - 1) + ".RDL"), "x");
    EXPECT_EQ(ReadText("M" + std::to_string(members) + ".RDL"), ""); // begun, not copied
    EXPECT_FALSE(std::filesystem::exists("M" + std::to_string(members + 1) + ".RDL"));
}

TEST(Sunderix, MissingArchive) {
    const TempDir scratch(TempDir::Current);
    const Outcome outcome = Split({"NONE.HOG"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript, Banner + "Can't open .HOG file.\n");
    EXPECT_FALSE(std::filesystem::exists("NONE.LOG"));
}

using quorvel::testing::RunProgram;

TEST(SunderixProgram, RunsInAPipe) {
    const TempDir scratch(TempDir::Current);
    WriteFile("MYGAME.HOG", HogBuilder().Entry("A.RDL", "a").Text());
    auto run = RunProgram({SUNDERIX_PROGRAM, "MYGAME.HOG"}, {.input = "x"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, Banner + "A.RDL      1\n\nResults logged to file MYGAME.LOG\n");
    EXPECT_EQ(ReadText("A.RDL"), "a");

    // Input that is all there at once: the ESC after the starting key is seen before the first
    // member.
    run = RunProgram({SUNDERIX_PROGRAM, "MYGAME.HOG"}, {.input = "x\033"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, Banner + "\n*** Processing interrupted by user ***\n"
                                "\nResults logged to file MYGAME.LOG\n");

    run = RunProgram({SUNDERIX_PROGRAM, "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, sunderix::SunderixUsage());
}

// Ctrl+C (or a terminate, a hang-up) in the middle of the archive: the lines held back reach the
// log before the program ends, so that it lists every member file made, the one being split
// perhaps excepted.
TEST(SunderixProgram, AnInterruptStillWritesTheHeldLines) {
    const TempDir scratch(TempDir::Current);
    HogBuilder archive;
    std::string fullLog = LogHead("BIG.HOG");
    for (int i = 0; i < 5000; ++i) {
        const std::string name = "M" + std::to_string(i) + ".RDL";
        archive.Entry(name, "x");
        fullLog += name + std::string(17 - name.size(), ' ') + "1\r\n";
    }
    WriteFile("BIG.HOG", archive.Text());
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        auto child =
            quorvel::testing::ChildProcess::Program({SUNDERIX_PROGRAM, "BIG.HOG"}, {.input = "x"});
        ASSERT_TRUE(child.WaitUntil([] { return std::filesystem::exists("M20.RDL"); },
                                    std::chrono::seconds(10)));
        ASSERT_TRUE(child.Pause());
        child.Signal(signal);
        ::kill(child.Pid(), SIGCONT);
        const auto run = child.Wait();
        EXPECT_EQ(run.signal, signal);
        int made = 0;
        while (std::filesystem::exists("M" + std::to_string(made) + ".RDL")) {
            std::filesystem::remove("M" + std::to_string(made) + ".RDL");
            ++made;
        }
        ASSERT_LT(made, 5000) << "the run ended before the signal";
        const std::string log = ReadText("BIG.LOG");
        const std::string upToMade =
            fullLog.substr(0, fullLog.find("M" + std::to_string(made) + ".RDL"));
        const std::string upToLast =
            fullLog.substr(0, fullLog.find("M" + std::to_string(made - 1) + ".RDL"));
        EXPECT_TRUE(log == upToMade || log == upToLast) << made << " files, log of " << log.size();
    }
}

// Through a pipe (sunderix X.HOG | tee log) a name cannot send a sequence to the terminal: its
// control bytes show as "?", its bytes from 0x80 up as the DOS code page's characters. The member
// file keeps the bytes; the log keeps them too but for the control bytes.
TEST(SunderixProgram, NamesInThePipeShowAsTheScreenShowsThem) {
    const TempDir scratch(TempDir::Current);
    const std::string name = "\x1b[2J\x82T\xe1.RDL";
    WriteFile("X.HOG", HogBuilder().Entry(name, "data").Text());
    const auto run = RunProgram({SUNDERIX_PROGRAM, "X.HOG"}, {.input = "x"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, Banner + "?[2JéTß.RDL      4\n\nResults logged to file X.LOG\n");
    EXPECT_EQ(ReadText(name), "data");
    EXPECT_EQ(ReadText("X.LOG"), LogHead("X.HOG") + "?[2J\x82T\xe1.RDL      4\r\n");
}

TEST(SunderixProgram, RefusesAnArchiveThatIsNoRegularFile) {
    const TempDir scratch(TempDir::Current);
    ASSERT_EQ(mkfifo("fifo.hog", 0666), 0);
    std::filesystem::create_symlink("/dev/zero", "zero.hog");
    for (const std::string archive : {"fifo.hog", "zero.hog"}) {
        // A fault would wait for the FIFO's writer, or read zeros for ever: the time limit ends it.
        const auto run = RunProgram({SUNDERIX_PROGRAM, archive},
                                    {.input = "x", .timeLimit = std::chrono::seconds(10)});
        EXPECT_EQ(run.status, 1) << archive;
        EXPECT_EQ(run.out, Banner + "Can't open .HOG file.\n") << archive;
    }
    EXPECT_FALSE(std::filesystem::exists("fifo.LOG"));
    EXPECT_FALSE(std::filesystem::exists("zero.LOG"));
}

} // namespace
