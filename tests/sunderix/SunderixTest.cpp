#include "sunderix/Sunderix.h"

#include "doslayer/Keyboard.h"
#include "doslayer/TranscriptScreen.h"
#include "tests/doslayer/RunProcess.h"
#include "tests/doslayer/ScratchDirectory.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using testing_dos::ReadFile;
using testing_dos::WriteFile;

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

// An archive written out byte by byte; the name field is given as it stands.
struct Hog {
    std::string bytes = "DHF";
    Hog& Entry(const std::string& nameField, const std::string& data) {
        std::string field = nameField;
        field.resize(13, '\0');
        bytes += field;
        for (int i = 0; i < 4; ++i) {
            bytes += static_cast<char>((data.size() >> (8 * i)) & 0xFF);
        }
        bytes += data;
        return *this;
    }
};

std::string LogHead(const std::string& archive) {
    return "\r\nModules of file " + archive + ":\r\n(file name, size in bytes)\r\n\n";
}

TEST(Sunderix, WritesEveryMemberAndTheLog) {
    testing_dos::ScratchDirectory scratch;
    WriteFile("LEVEL01.RDL", "an old file, replaced");
    // A 13-character name has no terminator; bytes after a terminator are the tail of an
    // earlier name and mean nothing.
    WriteFile("MYGAME.HOG", Hog{}
                                .Entry("LEVEL01.RDL", "level one")
                                .Entry("ABCDEFGHI.RDL", std::string(70000, 'z'))
                                .Entry(std::string("E.RDL\0FGHI.RDL", 13), "")
                                .bytes);
    const Outcome outcome = Split({"MYGAME.HOG"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.transcript, Banner + "LEVEL01.RDL      9\n"
                                           "ABCDEFGHI.RDL      70000\n"
                                           "E.RDL      0\n"
                                           "\n"
                                           "Results logged to file MYGAME.LOG\n");
    EXPECT_EQ(ReadFile("LEVEL01.RDL"), "level one");
    EXPECT_EQ(ReadFile("ABCDEFGHI.RDL"), std::string(70000, 'z'));
    EXPECT_EQ(ReadFile("E.RDL"), "");
    EXPECT_EQ(ReadFile("MYGAME.LOG"), LogHead("MYGAME.HOG") + "LEVEL01.RDL      9\r\n"
                                                              "ABCDEFGHI.RDL    70000\r\n"
                                                              "E.RDL            0\r\n");
}

TEST(Sunderix, DefaultsToDescentHogAndSplitsAnySignature) {
    testing_dos::ScratchDirectory scratch;
    std::string archive = Hog{}.Entry("A.RDL", "a").bytes;
    archive.replace(0, 3, "XYZ");
    WriteFile("DESCENT.HOG", archive);
    const Outcome outcome = Split({});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(ReadFile("A.RDL"), "a");
    EXPECT_EQ(ReadFile("DESCENT.LOG"), LogHead("DESCENT.HOG") + "A.RDL            1\r\n");
}

TEST(Sunderix, SignatureOnlyGivesTheLogHead) {
    testing_dos::ScratchDirectory scratch;
    std::filesystem::create_directory("sub.d");
    WriteFile("sub.d/empty", "DHF");
    // No dot in the last element: the log gets one, beside the archive.
    const Outcome outcome = Split({"sub.d/empty"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.transcript, Banner + "\nResults logged to file sub.d/empty.LOG\n");
    EXPECT_EQ(ReadFile("sub.d/empty.LOG"), LogHead("sub.d/empty"));
    EXPECT_EQ(ReadFile("sub.d/empty"), "DHF");
}

TEST(Sunderix, EscBetweenMembersInterrupts) {
    testing_dos::ScratchDirectory scratch;
    WriteFile("MYGAME.HOG", Hog{}.Entry("A.RDL", "a").Entry("B.RDL", "b").bytes);
    ScriptedKeyboard keyboard(doslayer::EscKey, 2);
    const Outcome outcome = Split({"MYGAME.HOG"}, keyboard);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.transcript, Banner + "A.RDL      1\n"
                                           "\n*** Processing interrupted by user ***\n"
                                           "\nResults logged to file MYGAME.LOG\n");
    EXPECT_EQ(ReadFile("A.RDL"), "a");
    EXPECT_FALSE(std::filesystem::exists("B.RDL"));
    EXPECT_EQ(ReadFile("MYGAME.LOG"), LogHead("MYGAME.HOG") + "A.RDL            1\r\n");

    // ESC at the banner only starts the run; another key waiting is not taken.
    EXPECT_EQ(Split({"MYGAME.HOG"}, "\x1b").status, 0);
    ScriptedKeyboard other('a', 1);
    EXPECT_EQ(Split({"MYGAME.HOG"}, other).status, 0);
    EXPECT_EQ(ReadFile("B.RDL"), "b");
}

TEST(Sunderix, TruncatedArchiveEndsQuietly) {
    struct Case {
        const char* what;
        std::string archive;
        std::string screen;
        std::string member; // what A.RDL holds
    };
    const std::string full = Hog{}.Entry("A.RDL", "abcdef").bytes;
    const Case cases[] = {
        {"inside the data", full.substr(0, full.size() - 2), "A.RDL      6\n", "abcd"},
        {"after the name field", full.substr(0, 3 + 13), "A.RDL      ", ""},
        {"inside the size field", full.substr(0, 3 + 15), "A.RDL      ", ""},
    };
    for (const Case& c : cases) {
        testing_dos::ScratchDirectory scratch;
        WriteFile("T.HOG", c.archive);
        const Outcome outcome = Split({"T.HOG"});
        EXPECT_EQ(outcome.status, 1) << c.what;
        EXPECT_EQ(outcome.transcript, Banner + c.screen + "\nResults logged to file T.LOG\n")
            << c.what;
        EXPECT_EQ(ReadFile("A.RDL"), c.member) << c.what;
    }
    // Inside a name field: no member file under a partial name.
    testing_dos::ScratchDirectory scratch;
    WriteFile("T.HOG", full + "B.R");
    const Outcome outcome = Split({"T.HOG"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript, Banner + "A.RDL      6\n\nResults logged to file T.LOG\n");
    EXPECT_FALSE(std::filesystem::exists("B.R"));
}

TEST(Sunderix, NeverWritesOutsideTheCurrentDirectory) {
    testing_dos::ScratchDirectory scratch;
    std::filesystem::create_directory("work");
    std::filesystem::current_path("work");
    ASSERT_FALSE(std::filesystem::exists("/tmp/evil"));
    for (const std::string name : {"../evil", "..\\evil", "/tmp/evil", "a/../../evil"}) {
        WriteFile("E.HOG", Hog{}.Entry(name, "payload").bytes);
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
    testing_dos::ScratchDirectory scratch;
    std::filesystem::create_directory("levels");
    WriteFile("D.HOG", Hog{}.Entry("levels\\A.RDL", "a").Entry("nodir\\B.RDL", "b").bytes);
    const Outcome outcome = Split({"D.HOG"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(ReadFile("levels/A.RDL"), "a");
    EXPECT_EQ(outcome.transcript, Banner + "levels\\A.RDL      1\n"
                                           "Error creating nodir\\B.RDL\nError code: 3\n"
                                           "Results logged to file D.LOG\n");
}

TEST(Sunderix, RefusesToReplaceTheArchiveOrTheLog) {
    testing_dos::ScratchDirectory scratch;
    const std::string archive = Hog{}.Entry("S.HOG", "x").bytes;
    WriteFile("S.HOG", archive);
    Outcome outcome = Split({"S.HOG"});
    EXPECT_EQ(outcome.transcript,
              Banner + "Error creating S.HOG\nError code: 32\nResults logged to file S.LOG\n");
    EXPECT_EQ(ReadFile("S.HOG"), archive);

    WriteFile("L.HOG", Hog{}.Entry("L.LOG", "x").bytes);
    outcome = Split({"L.HOG"});
    EXPECT_EQ(outcome.transcript,
              Banner + "Error creating L.LOG\nError code: 32\nResults logged to file L.LOG\n");
    EXPECT_EQ(ReadFile("L.LOG"), LogHead("L.HOG"));

    // An archive named like its log.
    WriteFile("A.LOG", archive);
    outcome = Split({"A.LOG"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript, Banner + "Error creating log results file.Error code: 32\n");
    EXPECT_EQ(ReadFile("A.LOG"), archive);
}

TEST(Sunderix, FullDiskIsAFailedWrite) {
    testing_dos::ScratchDirectory scratch;
    WriteFile("F.HOG", Hog{}.Entry("A.RDL", "a").Entry("B.RDL", "b").bytes);
    std::filesystem::create_symlink("/dev/full", "A.RDL");
    Outcome outcome = Split({"F.HOG"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript, Banner + "A.RDL      1\nError writing to new file.\n"
                                           "Error code: 39\nResults logged to file F.LOG\n");
    EXPECT_EQ(ReadFile("F.LOG"), LogHead("F.HOG") + "A.RDL            1\r\n");
    EXPECT_FALSE(std::filesystem::exists("B.RDL"));

    std::filesystem::remove("A.RDL");
    std::filesystem::remove("F.LOG");
    std::filesystem::create_symlink("/dev/full", "F.LOG");
    outcome = Split({"F.HOG"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript, Banner + "Error writing to log file.\nError code: 39\n"
                                           "Results logged to file F.LOG\n");
}

TEST(Sunderix, MissingArchive) {
    testing_dos::ScratchDirectory scratch;
    const Outcome outcome = Split({"NONE.HOG"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.transcript, Banner + "Can't open .HOG file.\n");
    EXPECT_FALSE(std::filesystem::exists("NONE.LOG"));
}

using testing_dos::RunProcess;

TEST(SunderixProgram, RunsInAPipe) {
    testing_dos::ScratchDirectory scratch;
    WriteFile("MYGAME.HOG", Hog{}.Entry("A.RDL", "a").bytes);
    auto [status, out] = RunProcess("printf 'x' | " SUNDERIX_PROGRAM " MYGAME.HOG");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, Banner + "A.RDL      1\n\nResults logged to file MYGAME.LOG\n");
    EXPECT_EQ(ReadFile("A.RDL"), "a");

    // Input that is all there at once: the ESC after the starting key is seen before the first
    // member.
    std::tie(status, out) = RunProcess("printf 'x\\033' | " SUNDERIX_PROGRAM " MYGAME.HOG");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out, Banner + "\n*** Processing interrupted by user ***\n"
                            "\nResults logged to file MYGAME.LOG\n");

    std::tie(status, out) = RunProcess(SUNDERIX_PROGRAM " --help");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, sunderix::SunderixUsage());
}

} // namespace
