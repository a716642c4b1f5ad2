// The clean-up of running saves when a program is ended by a signal, shown on a child process.

#include "common/InterruptCleanup.h"

#include "common/AtomicFile.h"
#include "tests/support/TempDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const std::vector<std::uint8_t> OldBytes = {'o', 'l', 'd'};

// Forks a child that installs the clean-up (with `ignored` set to be ignored before, as a shell
// may start it), then waits in the middle of two saves into `dir`: one replacing "old.pig", one
// creating "new.pig". Returns once both temporary files exist.
pid_t StartSavingChild(const TempDir& dir, int ignored = 0) {
    int ready[2];
    if (::pipe(ready) != 0) {
        ADD_FAILURE() << "pipe failed";
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        if (ignored != 0) {
            std::signal(ignored, SIG_IGN);
        }
        InstallInterruptCleanup();
        try {
            AtomicFile replacing(dir.File("old.pig"));
            replacing.File().Write(std::vector<std::uint8_t>(100000, 'n'));
            AtomicFile creating(dir.File("new.pig"));
            if (::write(ready[1], "r", 1) != 1) {
                ::_exit(98);
            }
            for (;;) {
                ::pause();
            }
        } catch (...) {
            ::_exit(99);
        }
    }
    ::close(ready[1]);
    char byte = 0;
    EXPECT_EQ(::read(ready[0], &byte, 1), 1) << "the child did not start its saves";
    ::close(ready[0]);
    return pid;
}

// The signal that ended the child, or -1 when it exited.
int EndingSignal(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFSIGNALED(status)) {
        return -1;
    }
    return WTERMSIG(status);
}

TEST(InterruptCleanup, RemovesTheTemporaryFilesOfRunningSavesAndEndsWithTheSignal) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const TempDir dir;
        WriteFile(dir.File("old.pig"), OldBytes);
        const pid_t child = StartSavingChild(dir);
        ASSERT_GT(child, 0);
        EXPECT_EQ(dir.Entries().size(), 3u) << "the target and two temporary files";

        ::kill(child, signal);

        EXPECT_EQ(EndingSignal(child), signal);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"old.pig"}) << signal;
        EXPECT_EQ(ReadFile(dir.File("old.pig")), OldBytes);
    }
}

TEST(InterruptCleanup, ASignalIgnoredAtStartStaysIgnored) {
    const TempDir dir;
    const pid_t child = StartSavingChild(dir, SIGHUP);
    ASSERT_GT(child, 0);
    // Were the hang-up not ignored, it would end the child before the later, higher-numbered
    // signal.
    ::kill(child, SIGHUP);
    ::kill(child, SIGTERM);
    EXPECT_EQ(EndingSignal(child), SIGTERM);
    EXPECT_TRUE(dir.Entries().empty());
}

} // namespace
} // namespace quorvel
