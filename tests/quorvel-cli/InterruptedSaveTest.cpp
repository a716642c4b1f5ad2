// SPDX-License-Identifier: GPL-3.0-or-later
// quorvel-cli ended by SIGTERM in the middle of a save: no temporary file stays, the old file is
// intact and the program ends as killed by the signal.

#include "testkit/ChildProcess.h"
#include "testkit/PigBuilder.h"
#include "testkit/TempDir.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>

namespace quorvel::cli::test {
namespace {

using quorvel::testing::ChildProcess;
using quorvel::testing::PatternBody;
using quorvel::testing::PigBuilder;
using quorvel::testing::ReadFile;
using quorvel::testing::Sound;
using quorvel::testing::TempDir;
using quorvel::testing::WriteFile;

bool HasTemporaryFile(const TempDir& dir) {
    for (const std::string& name : dir.Entries()) {
        if (name.starts_with(".out.pig.quorvel-save.")) {
            return true;
        }
    }
    return false;
}

TEST(InterruptedSave, SigtermRemovesTheTemporaryFileAndKeepsTheOldOne) {
    const TempDir dir;
    PigBuilder pig;
    // 64 MB in sounds of 1 MB: the save writes for a while, piece by piece.
    for (int i = 0; i < 64; ++i) {
        pig.sounds.push_back(Sound("s" + std::to_string(i), PatternBody(1 << 20, std::uint8_t(i))));
    }
    WriteFile(dir.File("big.pig"), pig.Build());
    const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
    WriteFile(dir.File("out.pig"), old);

    ChildProcess child =
        ChildProcess::Program({QUORVEL_CLI, "save", dir.File("big.pig"), "-o", dir.File("out.pig")},
                              {.outputFile = "/dev/null"});
    child.WaitUntil([&] { return HasTemporaryFile(dir); }, std::chrono::seconds(30));
    // Once stopped, the save cannot finish: a temporary file seen then still exists when the
    // signal arrives.
    const bool stopped = child.Pause();
    const bool caught = stopped && HasTemporaryFile(dir);
    quorvel::testing::ProcessResult run;
    if (stopped) {
        child.Signal(SIGTERM);
        child.Signal(SIGCONT);
        run = child.Wait();
        ASSERT_FALSE(run.timedOut);
    }
    ASSERT_TRUE(caught) << "the save was not caught while it wrote";

    EXPECT_TRUE(run.signal == SIGTERM) << "status " << run.status << ", signal " << run.signal;
    auto entries = dir.Entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"big.pig", "out.pig"}));
    EXPECT_EQ(ReadFile(dir.File("out.pig")), old);
}

} // namespace
} // namespace quorvel::cli::test
