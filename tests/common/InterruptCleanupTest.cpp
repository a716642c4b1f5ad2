// SPDX-License-Identifier: GPL-3.0-or-later
// The clean-up of running saves when a program is ended by a signal, shown on a child process.

#include "common/InterruptCleanup.h"

#include "common/AtomicFile.h"
#include "testkit/ChildProcess.h"
#include "testkit/TempDir.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quorvel {
namespace {

using testing::ChildProcess;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const std::vector<std::uint8_t> OldBytes = {'o', 'l', 'd'};

// Forks a child that installs the clean-up (with `ignored` set to be ignored before, as a shell
// may start it), then waits in the middle of two saves into `dir`: one replacing "old.pig", one
// creating "new.pig". Returns once both temporary files exist, which the child tells by writing
// "r" on its standard output.
ChildProcess StartSavingChild(const TempDir& dir, int ignored = 0) {
    ChildProcess child = ChildProcess::Forked([&dir, ignored] {
        if (ignored != 0) {
            std::signal(ignored, SIG_IGN);
        }
        InstallInterruptCleanup();
        try {
            AtomicFile replacing(dir.File("old.pig"));
            replacing.File().Write(std::vector<std::uint8_t>(100000, 'n'));
            AtomicFile creating(dir.File("new.pig"));
            if (::write(STDOUT_FILENO, "r", 1) != 1) {
                return 98;
            }
            for (;;) {
                ::pause();
            }
        } catch (...) {
            return 99;
        }
    });
    EXPECT_TRUE(child.WaitUntil([&child] { return child.Out() == "r"; }, std::chrono::seconds(30)))
        << "the child did not start its saves";
    return child;
}

// The signal that ended the child, or -1 when it exited.
int EndingSignal(ChildProcess& child) {
    const testing::ProcessResult run = child.Wait();
    return run.signal != 0 ? run.signal : -1;
}

TEST(InterruptCleanup, RemovesTheTemporaryFilesOfRunningSavesAndEndsWithTheSignal) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const TempDir dir;
        WriteFile(dir.File("old.pig"), OldBytes);
        ChildProcess child = StartSavingChild(dir);
        ASSERT_GT(child.Pid(), 0);
        EXPECT_EQ(dir.Entries().size(), 3u) << "the target and two temporary files";

        child.Signal(signal);

        EXPECT_EQ(EndingSignal(child), signal);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"old.pig"}) << signal;
        EXPECT_EQ(ReadFile(dir.File("old.pig")), OldBytes);
    }
}

TEST(InterruptCleanup, ASignalIgnoredAtStartStaysIgnored) {
    const TempDir dir;
    ChildProcess child = StartSavingChild(dir, SIGHUP);
    ASSERT_GT(child.Pid(), 0);
    // Were the hang-up not ignored, it would end the child before the later, higher-numbered
    // signal.
    child.Signal(SIGHUP);
    child.Signal(SIGTERM);
    EXPECT_EQ(EndingSignal(child), SIGTERM);
    EXPECT_TRUE(dir.Entries().empty());
}

} // namespace
} // namespace quorvel
