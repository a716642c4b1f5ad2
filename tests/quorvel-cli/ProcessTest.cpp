// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a process: exit statuses, standard output and standard error as a script sees
// them.

#include "testkit/ChildProcess.h"
#include "tests/quorvel-cli/CliFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace quorvel::cli::test {
namespace {

using ProcessRun = quorvel::testing::ProcessResult;

ProcessRun RunProcess(std::vector<std::string> arguments,
                      const quorvel::testing::ProcessOptions& options = {}) {
    arguments.insert(arguments.begin(), QUORVEL_CLI);
    return quorvel::testing::RunProgram(arguments, options);
}

TEST(CliProcess, StatusesAndStreams) {
    const TempDir dir;
    const ProcessRun help = RunProcess({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: quorvel-cli"));
    EXPECT_EQ(help.err, "");

    const ProcessRun usage = RunProcess({"list"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(
        usage.err,
        "quorvel-cli: missing FILE.PIG\nTry 'quorvel-cli list --help' for more information.\n");

    const ProcessRun missing = RunProcess({"info", dir.File("none.pig")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "quorvel-cli: " + dir.File("none.pig") + ": File not found\n");

    // The data file beside the program is found without --data (unless the user has one).
    const std::string sample = std::string(QUORVEL_BIN_DIR) + "/sample.pig";
    const ProcessRun list = RunProcess({"list", "--tsv", sample});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_TRUE(list.out.starts_with("index\tkind\tname\t"));
    // Results that cannot be written are a failure.
    const ProcessRun full = RunProcess({"list", sample}, {.outputFile = "/dev/full"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "quorvel-cli: standard output: Write error\n");
    // No progress lines when standard error is not a terminal; without the game's archive beside
    // the sample, the one warning line that the colours are the data file's.
    const ProcessRun all = RunProcess({"export-all", sample, dir.File("x")});
    EXPECT_EQ(all.status, 0);
    EXPECT_TRUE(all.err.starts_with("quorvel-cli: warning: no palette of the game found beside " +
                                    sample + ": the colours are the data file's palette ("))
        << all.err;
    EXPECT_EQ(std::count(all.err.begin(), all.err.end(), '\n'), 1) << all.err;
}

} // namespace
} // namespace quorvel::cli::test
