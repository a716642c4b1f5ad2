// SPDX-License-Identifier: GPL-3.0-or-later
// mission check on mission files as users write them, against an archive and against the folder.

#include "CliFixtures.h"
#include "testkit/HogBuilder.h"

#include <sys/stat.h>

namespace quorvel::cli::test {
namespace {

using quorvel::testing::HogBuilder;

// The check looks at the beginning, LVLP, to tell a level from another file. The length of 15
// bytes also matters, as an offset expected further down is counted from it.
const std::string Level = "LVLP level data";

// An archive with the levels the missions below name, a briefing and a file that is no level.
std::string Archive() {
    // Neither BRIEF.TXB nor README.TXT begins with LVLP, so a mission that names one finds the
    // member but gets a finding for its content.
    return HogBuilder()
        .Entry("LEVEL01.RDL", Level)
        .Entry("LEVEL02.RDL", Level)
        .Entry("SECRET1.RDL", Level)
        .Entry("BRIEF.TXB", "briefing")
        .Entry("README.TXT", "not a level")
        .Text();
}

// Skipped lines do not count as levels: of three names, one with a directory and one of 16
// characters drop out, so num_levels = 3 is compared with 1. Names that are missing, repeated or
// no level do count, which is why num_levels = 4 gives no finding there. After num_secrets the
// names are secret levels, and the number behind the comma must be that of a listed level.
TEST(CliMissionCheck, FindingsOnMissionFilesAsUsersWriteThem) {
    const struct Case {
        const char* what;
        std::string mission;
        std::vector<std::string> findings; // after "M.MSN", before the summary line
        std::string summary;               // after "M.MSN: "
    } cases[] = {
        {"the mission the level packer writes",
         "name = Example\r\ntype = normal\r\nnum_levels = 2\r\nLEVEL01.RDL\r\nLEVEL02.RDL\r\n"
         "num_secrets = 1\r\nSECRET1.RDL,2\r\n",
         {},
         "2 levels, 1 secret level, 0 findings"},
        // The mission quiltex used to stop on: a name with dots is a keyword line.
        {"a name with dots, keywords in any order, another case",
         "num_levels = 1\nlevel01.rdl\nname = C.O.D.\ntype = anarchy\n",
         {},
         "1 level, 0 secret levels, 0 findings"},
        {"lines no archive can hold",
         "num_levels = 3\r\nlevels\\LEVEL01.RDL\r\nLEVEL02.RDL\r\nLEVEL0000001.RDL\r\n",
         {":1: num_levels = 3, but the mission lists 1 level",
          ":2: line skipped, level file name with a directory part: levels\\x5CLEVEL01.RDL",
          ":4: line skipped, level file name longer than 13 characters: LEVEL0000001.RDL"},
         "1 level, 0 secret levels, 3 findings"},
        {"missing levels, a file that is no level, a level named twice",
         "num_levels = 4\nLEVEL01.RDL\nMISSING.RDL\nREADME.TXT\nLevel01.Rdl\n",
         {":3: MISSING.RDL is not in M.HOG",
          ":4: README.TXT is not a level file (it does not begin with LVLP)",
          ":5: Level01.Rdl is named again (first on line 2)"},
         "4 levels, 0 secret levels, 3 findings"},
        {"counts that disagree and secret levels without a level",
         "num_levels = x\nLEVEL01.RDL\nnum_secrets = 1\nSECRET1.RDL,2\nLEVEL02.RDL\n",
         {":1: num_levels is not a number: x",
          ":3: num_secrets = 1, but the mission lists 2 "
          "secret levels",
          ":4: secret level SECRET1.RDL is attached to level 2, which does not exist",
          ":5: secret level LEVEL02.RDL gives no number of the level it is attached to"},
         "1 level, 2 secret levels, 4 findings"},
        // Names reach the terminal in the printable form, never as escape sequences.
        {"bytes that would steer a terminal",
         "num_levels = 1\nLEVEL01.RDL\n\x1b[2J.RDL\nd\\\x1b[31m.RDL\nnum_secrets = \x1b[0m\n",
         {":1: num_levels = 1, but the mission lists 2 levels", ":3: \\x1B[2J.RDL is not in M.HOG",
          ":4: line skipped, level file name with a directory part: d\\x5C\\x1B[31m.RDL",
          ":5: num_secrets is not a number: \\x1B[0m"},
         "2 levels, 0 secret levels, 4 findings"},
        {"no levels at all",
         "name = empty\n",
         {": no num_levels line", ": the mission names no levels"},
         "0 levels, 0 secret levels, 2 findings"},
    };
    for (const Case& c : cases) {
        // Gives each case an empty current directory of its own, removed at the end of the turn.
        // The short relative names then appear in the output just as they were typed.
        const TempDir scratch(TempDir::Current);
        WriteFile("M.MSN", c.mission);
        WriteFile("M.HOG", Archive());
        const CliRun run = RunCli({"mission", "check", "M.MSN", "M.HOG"});
        // A finding's text starts with its own colon, so the same joining serves those with a line
        // number and those about the whole mission.
        std::string expected;
        for (const std::string& finding : c.findings) {
            expected += "M.MSN" + finding + "\n";
        }
        expected += "M.MSN: " + c.summary + "\n";
        EXPECT_EQ(run.out, expected) << c.what;
        // Findings alone make the status 1, so a script can tell a clean mission without reading
        // the output.
        EXPECT_EQ(run.status, c.findings.empty() ? 0 : 1) << c.what;
        // Findings are the result of the command and go to standard output; the error stream is
        // for runs that could not do the check.
        EXPECT_EQ(run.err, "") << c.what;
    }
}

// Without an archive the level files are looked up where quiltex looks them up: in the current
// directory, without regard to case.
TEST(CliMissionCheck, WithoutAnArchiveTheCurrentDirectoryHoldsTheLevels) {
    const TempDir scratch(TempDir::Current);
    std::filesystem::create_directory("m");
    WriteFile("m/M.MSN",
              "num_levels = 4\r\nlevel01.rdl\r\nLEVEL02.RDL\r\nEMPTY.RDL\r\nfifo.rdl\r\n");
    WriteFile("LEVEL01.RDL", Level);
    WriteFile("m/LEVEL02.RDL", Level); // beside the mission, not where quiltex looks
    WriteFile("EMPTY.RDL", "");
    ASSERT_EQ(mkfifo("FIFO.RDL", 0600), 0); // never opened: a run would wait for its writer
    const CliRun run = RunCli({"mission", "check", "m/M.MSN"});
    EXPECT_EQ(run.status, 1);
    // level01.rdl has no line here because LEVEL01.RDL answers to it. The other names are printed
    // as the mission spells them, so the pipe FIFO.RDL appears as fifo.rdl.
    EXPECT_EQ(run.out, "m/M.MSN:3: LEVEL02.RDL is not in the current directory\n"
                       "m/M.MSN:4: EMPTY.RDL is not a level file (it does not begin with LVLP)\n"
                       "m/M.MSN:5: fifo.rdl cannot be read: not a regular file\n"
                       "m/M.MSN: 4 levels, 0 secret levels, 3 findings\n");
}

TEST(CliMissionCheck, ArchivesCutShortOrOfAnotherKindAndBadCommandLines) {
    const TempDir scratch(TempDir::Current);
    WriteFile("M.MSN", "num_levels = 2\r\nLEVEL01.RDL\r\nLEVEL02.RDL\r\n");
    const std::string whole =
        HogBuilder().Entry("LEVEL01.RDL", Level).Entry("LEVEL02.RDL", Level).Text();
    // Three bytes less end the archive inside the second member's data. Its name and its first
    // bytes, LVLP included, are still there, yet it has to count as lost.
    WriteFile("CUT.HOG", whole.substr(0, whole.size() - 3));
    CliRun run = RunCli({"mission", "check", "M.MSN", "CUT.HOG"});
    EXPECT_EQ(run.status, 1);
    // The second entry starts at 35: 3 bytes of signature, 13 of name, 4 of size and the 15 bytes
    // of the first level. The check goes on with the members before that point, so LEVEL01.RDL
    // gives no finding.
    EXPECT_EQ(run.out, "CUT.HOG: ends inside an entry at offset 35: the members from there on "
                       "are lost\n"
                       "M.MSN:3: LEVEL02.RDL is not in CUT.HOG\n"
                       "M.MSN: 2 levels, 0 secret levels, 2 findings\n");

    // These four bytes begin a ZIP file, a likely thing to be handed over in place of a HOG
    // archive.
    WriteFile("NOT.HOG", "PK\x03\x04");
    // Status 1 stands for a file that cannot be used and 2 for a wrong command line. Only the
    // latter adds the hint about --help, naming the innermost command that was recognised.
    const struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"mission", "check", "M.MSN", "NOT.HOG"},
         1,
         "quorvel-cli: NOT.HOG: Not a HOG archive (it does not start with \"DHF\")\n"},
        {{"mission", "check", "NONE.MSN"}, 1, "quorvel-cli: NONE.MSN: File not found\n"},
        {{"mission", "check", "M.MSN", "NONE.HOG"}, 1, "quorvel-cli: NONE.HOG: File not found\n"},
        {{"mission", "check"},
         2,
         "quorvel-cli: mission check takes FILE.MSN and, optionally, FILE.HOG\n"
         "Try 'quorvel-cli mission check --help' for more information.\n"},
        {{"mission", "list", "M.MSN"},
         2,
         "quorvel-cli: unknown mission command 'list'\n"
         "Try 'quorvel-cli mission --help' for more information.\n"},
    };
    for (const Case& c : cases) {
        run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.err;
        EXPECT_EQ(run.err, c.err);
        // Nothing may be printed as a result here, not even a summary line, since no check took
        // place.
        EXPECT_EQ(run.out, "") << c.err;
    }
}

} // namespace
} // namespace quorvel::cli::test
