// SPDX-License-Identifier: GPL-3.0-or-later
// Both console programs on a pseudo-terminal: the keys a terminal sends, and job control.

#include "testkit/HogBuilder.h"
#include "testkit/PseudoTerminal.h"
#include "testkit/TempDir.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using quorvel::testing::PseudoTerminalProgram;
using quorvel::testing::ReadText;
using quorvel::testing::TempDir;
using quorvel::testing::WriteFile;

constexpr tcflag_t LineModes = ICANON | ECHO;

// A mission with one level and an archive with one member, for either program to work on.
void WriteInputs() {
    WriteFile("M.MSN", "name = M\r\ntype = normal\r\nnum_levels = 1\r\nLEVEL01.RDL\r\n");
    WriteFile("LEVEL01.RDL", "level");
    WriteFile("X.HOG", quorvel::testing::HogBuilder().Entry("A.RDL", "a").Text());
}

struct ProgramCase {
    const char* program;
    const char* argument;
    const char* banner; // the banner's last line
    const char* made;   // the file a complete run makes
};

const ProgramCase Programs[] = {
    {QUILTEX_PROGRAM, "M.MSN", "Press a key to begin, ESC to exit.", "M.HOG"},
    {SUNDERIX_PROGRAM, "X.HOG", "Press a key to begin.", "A.RDL"},
};

// Ctrl+Z gives the shell its terminal back in line mode with echo; on continue the program takes
// its keys raw again and draws its screen anew, then goes on as before.
TEST(OnATerminal, AStopRestoresTheTerminalAndAContinueRedrawsTheScreen) {
    for (const ProgramCase& c : Programs) {
        SCOPED_TRACE(c.program);
        const TempDir scratch(TempDir::Current);
        WriteInputs();
        PseudoTerminalProgram run({c.program, c.argument});
        ASSERT_TRUE(run.WaitFor(c.banner)) << run.Drawn();
        EXPECT_EQ(run.LocalModes() & LineModes, 0u);

        ASSERT_EQ(kill(run.Pid(), SIGTSTP), 0);
        ASSERT_TRUE(run.WaitUntilStopped());
        EXPECT_EQ(run.LocalModes() & LineModes, LineModes);

        ASSERT_EQ(kill(run.Pid(), SIGCONT), 0);
        EXPECT_TRUE(run.WaitFor("\x1b[2J")) << run.Drawn();
        EXPECT_TRUE(run.WaitFor(c.banner)) << run.Drawn();
        EXPECT_EQ(run.LocalModes() & LineModes, 0u);

        run.Type("x");
        EXPECT_EQ(run.WaitForExit(), 0) << run.Drawn();
        EXPECT_TRUE(std::filesystem::exists(c.made));
        EXPECT_EQ(run.LocalModes() & LineModes, LineModes);
    }
}

// What the terminal sends as one key: ESC [ ... and ESC O x are one key that is not ESC; an ESC
// followed by anything else is ESC, however fast the next key comes. At quiltex's banner ESC
// ends the run with nothing created; every other key begins it.
TEST(OnATerminal, AnEscFollowedByAKeyIsEscAtTheBanner) {
    struct Case {
        const char* typed;
        int status;
        bool archiveMade;
    };
    const Case cases[] = {
        {"\x1b", 2, false},     {"\x1bx", 2, false}, {"\x1b\x1b", 2, false}, {"\x1b[A", 0, true},
        {"\x1b[1;5C", 0, true}, {"\x1bOP", 0, true}, {"x", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.typed)));
        const TempDir scratch(TempDir::Current);
        WriteInputs();
        PseudoTerminalProgram run({QUILTEX_PROGRAM, "M.MSN"});
        ASSERT_TRUE(run.WaitFor(Programs[0].banner)) << run.Drawn();
        run.Type(c.typed);
        EXPECT_EQ(run.WaitForExit(), c.status) << run.Drawn();
        EXPECT_EQ(std::filesystem::exists("M.HOG"), c.archiveMade);
    }
}

// Ctrl+C while either program writes a file in place of another: the terminal's modes come back
// and the hidden file of the write is removed, though the handler that puts the terminal back
// takes the place of the interrupt clean-up's.
TEST(OnATerminal, AnInterruptLeavesNoHiddenFile) {
    const std::string big(64 << 20, 'b');
    for (const ProgramCase& c : Programs) {
        SCOPED_TRACE(c.program);
        const TempDir scratch(TempDir::Current);
        WriteInputs();
        WriteFile("LEVEL01.RDL", big);
        WriteFile("X.HOG", quorvel::testing::HogBuilder().Entry("A.RDL", big).Text());
        WriteFile(c.made, "the file of before");
        const auto hidden = [] {
            const auto names = quorvel::testing::NamesIn(".");
            return std::count_if(names.begin(), names.end(),
                                 [](const std::string& name) { return name.front() == '.'; });
        };
        PseudoTerminalProgram run({c.program, c.argument});
        ASSERT_TRUE(run.WaitFor(c.banner)) << run.Drawn();
        run.Type("x");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (hidden() == 0 && std::chrono::steady_clock::now() < end) {
            run.WaitFor("\x01", std::chrono::milliseconds(2)); // what it draws meanwhile
        }
        ASSERT_EQ(kill(run.Pid(), SIGSTOP), 0);
        if (hidden() == 0) {
            GTEST_SKIP() << "the write ended before the run could be stopped";
        }
        ASSERT_EQ(kill(run.Pid(), SIGINT), 0);
        ASSERT_EQ(kill(run.Pid(), SIGCONT), 0);
        EXPECT_EQ(run.WaitForExit(), -1) << run.Drawn();
        EXPECT_EQ(run.LocalModes() & LineModes, LineModes);
        EXPECT_EQ(hidden(), 0);
        EXPECT_EQ(ReadText(c.made), "the file of before");
    }
}

} // namespace
