// quorvel-cli ended by SIGTERM in the middle of a save: no temporary file stays, the old file is
// intact and the program ends as killed by the signal.

#include "tests/support/PigBuilder.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::cli::test {
namespace {

using quorvel::testing::PatternBody;
using quorvel::testing::PigBuilder;
using quorvel::testing::ReadFile;
using quorvel::testing::Sound;
using quorvel::testing::TempDir;
using quorvel::testing::WriteFile;

// Runs quorvel-cli with `args`, its output streams silenced.
pid_t Spawn(const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        std::vector<char*> argv = {const_cast<char*>("quorvel-cli")};
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(QUORVEL_CLI, argv.data());
        ::_exit(127);
    }
    return pid;
}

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

    const pid_t child = Spawn({"save", dir.File("big.pig"), "-o", dir.File("out.pig")});
    ASSERT_GT(child, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!HasTemporaryFile(dir) && std::chrono::steady_clock::now() < deadline &&
           ::waitpid(child, nullptr, WNOHANG) == 0) {
        ::usleep(100);
    }
    // Once stopped, the save cannot finish: a temporary file seen then still exists when the
    // signal arrives.
    ::kill(child, SIGSTOP);
    int status = 0;
    const bool stopped = ::waitpid(child, &status, WUNTRACED) == child && WIFSTOPPED(status);
    const bool caught = stopped && HasTemporaryFile(dir);
    if (stopped) {
        ::kill(child, SIGTERM);
        ::kill(child, SIGCONT);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
    }
    ASSERT_TRUE(caught) << "the save was not caught while it wrote";

    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    auto entries = dir.Entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"big.pig", "out.pig"}));
    EXPECT_EQ(ReadFile(dir.File("out.pig")), old);
}

} // namespace
} // namespace quorvel::cli::test
