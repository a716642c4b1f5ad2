// SPDX-License-Identifier: GPL-3.0-or-later
// Both console programs on a pseudo-terminal: the keys a terminal sends, and job control.

#include "testkit/HogBuilder.h"
#include "testkit/PseudoTerminal.h"
#include "testkit/TempDir.h"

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

} // namespace
