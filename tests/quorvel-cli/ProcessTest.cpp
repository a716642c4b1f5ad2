// The program as a process: exit statuses, standard output and standard error as a script sees
// them.

#include "tests/quorvel-cli/CliFixtures.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace quorvel::cli::test {
namespace {

struct ProcessRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program with `arguments` (already quoted for the shell).
ProcessRun RunProcess(const TempDir& dir, const std::string& arguments) {
    const std::string outPath = dir.File("stdout");
    const std::string errPath = dir.File("stderr");
    const std::string command = std::string("'") + QUORVEL_CLI + "' " + arguments + " >'" +
                                outPath + "' 2>'" + errPath + "' </dev/null";
    const int raw = std::system(command.c_str());
    ProcessRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const auto out = ReadFile(outPath);
    const auto err = ReadFile(errPath);
    run.out.assign(out.begin(), out.end());
    run.err.assign(err.begin(), err.end());
    return run;
}

TEST(CliProcess, StatusesAndStreams) {
    const TempDir dir;
    const ProcessRun help = RunProcess(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: quorvel-cli"));
    EXPECT_EQ(help.err, "");

    const ProcessRun usage = RunProcess(dir, "list");
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(
        usage.err,
        "quorvel-cli: missing FILE.PIG\nTry 'quorvel-cli list --help' for more information.\n");

    const ProcessRun missing = RunProcess(dir, "info '" + dir.File("none.pig") + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "quorvel-cli: " + dir.File("none.pig") + ": File not found\n");

    // The data file beside the program is found without --data (unless the user has one).
    const std::string sample = std::string(QUORVEL_BIN_DIR) + "/sample.pig";
    const ProcessRun list = RunProcess(dir, "list --tsv '" + sample + "'");
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_TRUE(list.out.starts_with("index\tkind\tname\t"));
    // Results that cannot be written are a failure.
    const std::string full = std::string("'") + QUORVEL_CLI + "' list '" + sample +
                             "' >/dev/full 2>'" + dir.File("err") + "'";
    const int raw = std::system(full.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    const auto fullErr = ReadFile(dir.File("err"));
    EXPECT_EQ(std::string(fullErr.begin(), fullErr.end()),
              "quorvel-cli: standard output: Write error\n");
    // No progress lines when standard error is not a terminal.
    const ProcessRun all = RunProcess(dir, "export-all '" + sample + "' '" + dir.File("x") + "'");
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.err, "");
}

} // namespace
} // namespace quorvel::cli::test
