// SPDX-License-Identifier: GPL-3.0-or-later
// The atomic save's destination rules, its temporary file and the removal of leftovers.

#include "common/AtomicFile.h"

#include "common/IoError.h"
#include "testkit/FileSizeLimit.h"
#include "testkit/TempDir.h"
#include "testkit/Unprivileged.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const std::vector<std::uint8_t> NewBytes = {'n', 'e', 'w'};

void Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    AtomicFile file(path);
    file.File().Write(bytes);
    file.Commit();
}

// The text of the IoError that saving to `path` throws, or "" when it succeeds.
std::string SaveError(const std::string& path) {
    try {
        Save(path, NewBytes);
        return "";
    } catch (const IoError& e) {
        return e.what();
    }
}

std::vector<std::string> SortedEntries(const TempDir& dir) {
    std::vector<std::string> names = dir.Entries();
    std::sort(names.begin(), names.end());
    return names;
}

void MakeSocket(const std::string& path) {
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(descriptor);
}

TEST(AtomicFile, RefusesADestinationThatIsNoRegularFile) {
    const TempDir dir;
    testing::LetEveryoneIn(dir.Path());
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
    fs::create_directory(dir.File("folder"));
    MakeSocket(dir.File("socket"));
    fs::create_symlink("fifo", dir.File("fifo-link"));
    fs::create_symlink("/dev/null", dir.File("null"));
    const struct Case {
        std::string path;
        fs::file_type type; // of what the path leads to, unchanged afterwards
    } cases[] = {
        {dir.File("fifo"), fs::file_type::fifo},
        {dir.File("folder"), fs::file_type::directory},
        {dir.File("socket"), fs::file_type::socket},
        {dir.File("fifo-link"), fs::file_type::fifo},
        {dir.File("null"), fs::file_type::character},
        {"/dev/null", fs::file_type::character},
    };
    const auto before = SortedEntries(dir);
    for (const Case& c : cases) {
        const testing::Unprivileged unprivileged;
        EXPECT_EQ(SaveError(c.path), "Not a regular file") << c.path;
        EXPECT_EQ(fs::status(c.path).type(), c.type) << c.path;
    }
    EXPECT_EQ(SortedEntries(dir), before) << "no temporary file, no link replaced";
    for (const auto& entry : fs::directory_iterator("/dev")) {
        EXPECT_EQ(entry.path().filename().string().find(".quorvel-save."), std::string::npos);
    }
}

TEST(AtomicFile, WritesThroughALinkToARegularFile) {
    const TempDir dir;
    WriteFile(dir.File("real.pig"), {'o', 'l', 'd'});
    fs::create_symlink("real.pig", dir.File("link.pig"));
    Save(dir.File("link.pig"), NewBytes);
    EXPECT_TRUE(fs::is_symlink(dir.File("link.pig")));
    EXPECT_EQ(ReadFile(dir.File("real.pig")), NewBytes);
    EXPECT_EQ(SortedEntries(dir), (std::vector<std::string>{"link.pig", "real.pig"}));
}

// A writer of a folder's members: a link there is refused, and the name itself is what a
// commit replaces, even when a link was planted after the writer began.
TEST(AtomicFile, WriterThatRefusesLinksNeverWritesThroughOne) {
    const TempDir dir;
    WriteFile(dir.File("victim.txt"), {'o', 'l', 'd'});
    fs::create_symlink("victim.txt", dir.File("link.bmp"));
    try {
        AtomicFile file(dir.File("link.bmp"), Durability::Deferred, LinkRule::Refuse);
        ADD_FAILURE() << "a link was accepted";
    } catch (const IoError& error) {
        EXPECT_STREQ(error.what(), SymbolicLinkText);
        EXPECT_EQ(error.Path(), dir.File("link.bmp"));
    }
    {
        AtomicFile file(dir.File("planted.bmp"), Durability::Deferred, LinkRule::Refuse);
        file.File().Write(NewBytes);
        fs::create_symlink("victim.txt", dir.File("planted.bmp"));
        file.Commit();
    }
    EXPECT_FALSE(fs::is_symlink(dir.File("planted.bmp")));
    EXPECT_EQ(ReadFile(dir.File("planted.bmp")), NewBytes);
    EXPECT_EQ(ReadFile(dir.File("victim.txt")), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(SortedEntries(dir),
              (std::vector<std::string>{"link.bmp", "planted.bmp", "victim.txt"}));
}

TEST(AtomicFile, TemporaryFileIsHiddenBesideTheTargetAndNamedAsOurs) {
    const TempDir dir;
    // A name so long that the temporary name must be cut to fit in a directory entry.
    const std::string longName(250, 'x');
    for (const std::string& name : {std::string("out.pig"), longName}) {
        {
            AtomicFile file(dir.File(name));
            const auto entries = dir.Entries();
            ASSERT_EQ(entries.size(), 1u);
            const std::string prefix = "." + name.substr(0, 234) + ".quorvel-save.";
            EXPECT_TRUE(entries[0].starts_with(prefix) && entries[0].size() == prefix.size() + 6)
                << entries[0];
        }
        EXPECT_TRUE(dir.Entries().empty()) << "removed without Commit";
        Save(dir.File(name), NewBytes);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{name});
        fs::remove(dir.File(name));
    }
}

TEST(AtomicFile, RemovesOnlyStaleLeftoversOfItsOwnTarget) {
    const TempDir dir;
    WriteFile(dir.File("out.pig"), {'o', 'l', 'd'});
    const auto age = [&](const std::string& name, std::chrono::minutes minutes) {
        fs::last_write_time(dir.File(name), fs::file_time_type::clock::now() - minutes);
    };
    const std::vector<std::string> kept = {
        ".out.pig.quorvel-save.Young1",   // written to 10 minutes ago: may be a running save
        ".other.pig.quorvel-save.Abc123", // another target's
        ".out.pig.Abc123",                // not named as ours
        ".out.pig.quorvel-save.Abc1234",  // one unique character too many
        ".out.pig.quorvel-save.Ab_123",   // not what the unique part is made of
        ".out.pig.quorvel-save.Folder",   // a directory
    };
    for (const std::string& name : kept) {
        if (name.ends_with("Folder")) {
            fs::create_directory(dir.File(name));
        } else {
            WriteFile(dir.File(name), {'x'});
        }
        age(name, std::chrono::minutes(name.ends_with("Young1") ? 10 : 120));
    }
    WriteFile(dir.File(".out.pig.quorvel-save.Old123"), {'x'});
    age(".out.pig.quorvel-save.Old123", std::chrono::minutes(61));

    Save(dir.File("out.pig"), NewBytes);

    std::vector<std::string> expected = kept;
    expected.push_back("out.pig");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(SortedEntries(dir), expected);
    EXPECT_EQ(ReadFile(dir.File("out.pig")), NewBytes);
}

// A writer of many files leaves the leftovers to one sweep of the whole folder, which takes the
// stale ones of every target and nothing else.
TEST(AtomicFile, DeferredWriterLeavesLeftoversToOneSweep) {
    const TempDir dir;
    const auto make = [&](const std::string& name, std::chrono::minutes minutes) {
        if (name.ends_with("Folder")) {
            fs::create_directory(dir.File(name));
        } else {
            WriteFile(dir.File(name), {'x'});
        }
        fs::last_write_time(dir.File(name), fs::file_time_type::clock::now() - minutes);
    };
    const std::vector<std::string> stale = {".out.bmp.quorvel-save.Old123",
                                            ".other.wav.quorvel-save.Abc123"};
    const std::vector<std::string> kept = {".out.bmp.quorvel-save.Young1", ".out.bmp.Abc123",
                                           ".quorvel-save.Abc123", ".out.bmp.quorvel-save.Ab_123",
                                           ".out.bmp.quorvel-save.Folder"};
    for (const std::string& name : stale) {
        make(name, std::chrono::minutes(61));
    }
    for (const std::string& name : kept) {
        make(name, std::chrono::minutes(name.ends_with("Young1") ? 10 : 120));
    }

    AtomicFile file(dir.File("out.bmp"), Durability::Deferred);
    file.File().Write(NewBytes);
    file.Commit();
    EXPECT_EQ(ReadFile(dir.File("out.bmp")), NewBytes);
    EXPECT_EQ(SortedEntries(dir).size(), stale.size() + kept.size() + 1) << "swept by the writer";

    RemoveStaleSaveLeftovers(dir.Path().string());
    SyncFileSystem(dir.Path().string());
    std::vector<std::string> expected = kept;
    expected.push_back("out.bmp");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(SortedEntries(dir), expected);
}

// Every failure names the destination as the caller gave it, never the temporary file written in
// its place nor a link's target: the one name the user knows.
TEST(AtomicFile, ErrorsNameTheDestination) {
    const TempDir dir;
    WriteFile(dir.File("real.pig"), {'o', 'l', 'd'});
    fs::create_symlink("real.pig", dir.File("link.pig"));
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
    const struct Case {
        std::string destination;
        const char* text;
        int systemError;
    } cases[] = {
        {dir.File("out.pig"), "Disk full", EFBIG},               // a write of the temporary file
        {dir.File("link.pig"), "Disk full", EFBIG},              // the same through a link
        {dir.File("no/such/out.pig"), "File not found", ENOENT}, // its creation
        {dir.File("fifo"), "Not a regular file", 0},
    };
    const testing::FileSizeLimit full(10);
    for (const Case& c : cases) {
        try {
            Save(c.destination, std::vector<std::uint8_t>(100, 7));
            ADD_FAILURE() << c.destination << ": no error";
        } catch (const IoError& e) {
            EXPECT_STREQ(e.what(), c.text) << c.destination;
            EXPECT_EQ(e.Path(), c.destination);
            EXPECT_EQ(e.SystemError(), c.systemError) << c.destination;
        }
    }
    EXPECT_EQ(ReadFile(dir.File("real.pig")), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

// A new name is written in place; a name that holds anything (a dangling link too) is left as it
// is for the caller to replace; a write that fails leaves no file behind.
TEST(AtomicFile, WriteNewFileCreatesOnlyWhatDidNotExist) {
    const TempDir dir;
    EXPECT_TRUE(WriteNewFile(dir.File("new.bmp"), NewBytes));
    EXPECT_EQ(ReadFile(dir.File("new.bmp")), NewBytes);

    WriteFile(dir.File("old.bmp"), {'o', 'l', 'd'});
    fs::create_symlink(dir.File("nowhere"), dir.File("link.bmp"));
    EXPECT_FALSE(WriteNewFile(dir.File("old.bmp"), NewBytes));
    EXPECT_FALSE(WriteNewFile(dir.File("link.bmp"), NewBytes));
    EXPECT_EQ(ReadFile(dir.File("old.bmp")), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_FALSE(fs::exists(dir.File("nowhere")));

    {
        const testing::FileSizeLimit full(10);
        try {
            WriteNewFile(dir.File("big.bmp"), std::vector<std::uint8_t>(100, 7));
            ADD_FAILURE() << "no error";
        } catch (const IoError& e) {
            EXPECT_EQ(e.Path(), dir.File("big.bmp"));
        }
    }
    EXPECT_EQ(SortedEntries(dir), (std::vector<std::string>{"link.bmp", "new.bmp", "old.bmp"}));
}

} // namespace
} // namespace quorvel
