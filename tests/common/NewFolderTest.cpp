// SPDX-License-Identifier: GPL-3.0-or-later
// A folder that appears only complete: its hidden temporary folder, the rename that replaces
// nothing, the removal of killed runs' leftovers, and the folder lock it holds.

#include "common/NewFolder.h"

#include "common/FolderLock.h"
#include "common/IoError.h"
#include "testkit/ChildProcess.h"
#include "testkit/TempDir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::ChildProcess;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Exercises a folder that is filled under a hidden temporary name and gets its final name by
// Commit, together with the lock that marks it as in use. The constructor makes and locks the
// temporary folder, the test writes files into Path(), and then Commit renames it, or leaving the
// scope or a signal removes it. The constructor also clears what killed runs left for the same
// name, sparing folders that are young or locked. Each test works in a TempDir of its own, so the
// directory listings show exactly what remains.
const std::vector<std::uint8_t> Bytes = {'n', 'e', 'w'};

// Tries a shared lock and takes a refusal as the sign of an exclusive holder; other readers would
// go unnoticed. The lock of a successful try ends with `held` on return. A folder that does not
// exist throws instead of giving false.
bool Locked(const std::string& folder) {
    UniqueFd held;
    return !LockFolder(folder, LockMode::Shared, held);
}

TEST(NewFolder, AppearsUnderItsNameOnlyWhenCommitted) {
    const TempDir dir;
    const std::string out = dir.File("out");
    {
        // The trailing slash must not become part of the name: the temporary name is still made
        // from "out".
        NewFolder folder(out + "/");
        const std::string prefix = dir.File(".out.quorvel-new.");
        // Six characters follow the prefix. The removal test below relies on the same length to
        // tell leftovers from other names.
        EXPECT_TRUE(folder.Path().starts_with(prefix) && folder.Path().size() == prefix.size() + 6)
            << folder.Path();
        EXPECT_TRUE(Locked(folder.Path()));
        WriteFile(folder.Path() + "/a.bmp", Bytes);
        EXPECT_FALSE(fs::exists(out));
    }
    EXPECT_TRUE(dir.Entries().empty()) << "removed without Commit, with its files";

    // With the mask fixed, the expected permissions are 0777 without 022, that is 0755, whatever
    // mask the test was started with. The mask belongs to the whole process, so it is put back
    // after Commit.
    const mode_t mask = ::umask(022);
    NewFolder folder(out);
    WriteFile(folder.Path() + "/a.bmp", Bytes);
    folder.Commit();
    ::umask(mask);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out"});
    EXPECT_EQ(ReadFile(out + "/a.bmp"), Bytes);
    EXPECT_EQ(fs::status(out).permissions(), fs::perms(0755)) << "a new folder's permissions";
    // `folder` is still alive here and holds its lock on the renamed folder.
    EXPECT_TRUE(Locked(out)) << "the lock goes with the rename";
}

TEST(NewFolder, NeverReplacesWhatCameToBeAtItsName) {
    const TempDir dir;
    // Both kinds are needed: a plain POSIX rename refuses a filled directory but silently replaces
    // an empty one.
    for (const bool empty : {true, false}) {
        const std::string out = dir.File(empty ? "empty" : "full");
        NewFolder folder(out);
        WriteFile(folder.Path() + "/a.bmp", Bytes);
        // Made after the constructor has run, so the name is free at the start and taken by the
        // time of Commit.
        fs::create_directory(out);
        if (!empty) {
            WriteFile(out + "/theirs.bmp", {'t'});
        }
        try {
            folder.Commit();
            ADD_FAILURE() << "committed over " << out;
        } catch (const IoError& error) {
            EXPECT_STREQ(error.what(), DestinationTakenText);
            EXPECT_EQ(error.Path(), out);
        }
        // The empty folder is still empty and the other still has its file, so nothing was moved
        // in or cleared.
        EXPECT_EQ(fs::is_empty(out), empty);
    }
    // Both NewFolder objects have gone out of scope after their failed commits. The listing is
    // sorted because directory order is not defined.
    std::vector<std::string> entries = dir.Entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"empty", "full"})) << "temporary folders removed";
}

TEST(NewFolder, RemovesOnlyLeftoversOfKilledRunsForItsName) {
    const TempDir dir;
    const auto make = [&](const std::string& name, std::chrono::minutes age) {
        fs::create_directory(dir.File(name));
        WriteFile(dir.File(name) + "/a.bmp", Bytes);
        // Set last, because writing a file into the folder moves the folder's modification time to
        // now.
        fs::last_write_time(dir.File(name), fs::file_time_type::clock::now() - age);
    };
    const std::chrono::minutes old(5);
    make(".out.quorvel-new.Stale1", old);
    make(".out.quorvel-new.Young1", std::chrono::minutes(0)); // may be a run that just began
    make(".out.quorvel-new.Held12", old);                     // its run is still writing
    make(".other.quorvel-new.Abc123", old);                   // another destination's
    make(".out.quorvel-new.Abc1234", old);                    // not named as ours
    // The link's name fits the pattern of a leftover, but it must be neither removed nor followed.
    fs::create_symlink(".out.quorvel-new.Held12", dir.File(".out.quorvel-new.Link12"));
    UniqueFd running;
    // Held by `running` until the test ends, so the constructor below finds this old folder in
    // use.
    ASSERT_TRUE(LockFolder(dir.File(".out.quorvel-new.Held12"), LockMode::Exclusive, running));

    // Leftovers are removed by the constructor; no Commit is needed for it.
    NewFolder folder(dir.File("out"));
    EXPECT_FALSE(fs::exists(dir.File(".out.quorvel-new.Stale1")));
    for (const char* kept : {".out.quorvel-new.Young1", ".out.quorvel-new.Held12",
                             ".other.quorvel-new.Abc123", ".out.quorvel-new.Abc1234"}) {
        EXPECT_EQ(ReadFile(dir.File(kept) + "/a.bmp"), Bytes) << kept;
    }
    EXPECT_TRUE(fs::is_symlink(dir.File(".out.quorvel-new.Link12")));
}

TEST(NewFolder, SignalRemovesTheTemporaryFolderWithItsFiles) {
    const TempDir dir;
    ChildProcess child = ChildProcess::Forked([&dir] {
        // Comes before the folder is made, so the clean-up is in place for as long as there is
        // something to remove.
        InstallInterruptCleanup();
        NewFolder folder(dir.File("out"));
        // A directory can be removed only when empty, so the clean-up has to delete all 500 files
        // first.
        for (int i = 0; i < 500; ++i) {
            WriteFile(folder.Path() + "/" + std::to_string(i) + ".bmp", Bytes);
        }
        // Tells the parent that the folder is complete; a signal sent earlier could arrive before
        // there is anything to clean up.
        if (::write(STDOUT_FILENO, "r", 1) != 1) {
            return 98;
        }
        for (;;) {
            ::pause();
        }
    });
    ASSERT_TRUE(child.WaitUntil([&] { return child.Out() == "r"; }, std::chrono::seconds(30)));
    child.Signal(SIGTERM);
    // The child must die of the signal itself, not exit with a code, so that whoever started it
    // sees why it ended.
    EXPECT_EQ(child.Wait().signal, SIGTERM);
    EXPECT_TRUE(dir.Entries().empty());
}

// One process takes all the locks here, so they have to exclude each other between descriptors and
// not just between processes.
TEST(FolderLock, ReadersShareAWriterExcludes) {
    const TempDir dir;
    const std::string folder = dir.Path().string();
    UniqueFd reader;
    UniqueFd otherReader;
    UniqueFd writer;
    ASSERT_TRUE(LockFolder(folder, LockMode::Shared, reader));
    EXPECT_TRUE(LockFolder(folder, LockMode::Shared, otherReader));
    EXPECT_FALSE(LockFolder(folder, LockMode::Exclusive, writer));
    EXPECT_FALSE(writer.Valid());
    // Both readers have to let go; one remaining shared lock would still keep the writer out.
    reader.Reset();
    otherReader.Reset();
    ASSERT_TRUE(LockFolder(folder, LockMode::Exclusive, writer));
    EXPECT_FALSE(LockFolder(folder, LockMode::Shared, reader));
    EXPECT_TRUE(dir.Entries().empty()) << "the lock leaves nothing behind";

    try {
        // A folder in use gives false, while one that cannot be opened throws with its path.
        LockFolder(dir.File("none"), LockMode::Shared, reader);
        ADD_FAILURE() << "locked a folder that does not exist";
    } catch (const IoError& error) {
        EXPECT_STREQ(error.what(), "File not found");
        EXPECT_EQ(error.Path(), dir.File("none"));
    }
}

} // namespace
} // namespace quorvel
