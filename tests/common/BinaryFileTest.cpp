// SPDX-License-Identifier: GPL-3.0-or-later
// Every failing call of a BinaryFile names the file it was opened by and the errno value.

#include "common/BinaryFile.h"

#include "common/IoError.h"
#include "testkit/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quorvel {
namespace {

using testing::TempDir;
using testing::WriteFile;

TEST(BinaryFile, ErrorsCarryThePathAndTheSystemError) {
    const TempDir dir;
    WriteFile(dir.File("short.pig"), {1, 2, 3});
    ASSERT_EQ(::mkfifo(dir.File("pipe.pig").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", dir.File("device.pig"));
    const struct Case {
        std::string path;
        std::function<void(const std::string&)> call;
        std::string text;
        int systemError;
    } cases[] = {
        {dir.File("missing.pig"), [](const std::string& p) { BinaryFile::OpenRead(p); },
         "File not found", ENOENT},
        {dir.Path().string(), [](const std::string& p) { BinaryFile::OpenRead(p); },
         "File access denied", EISDIR},
        // Neither waits for a writer nor reads the device.
        {dir.File("pipe.pig"), [](const std::string& p) { BinaryFile::OpenRead(p); },
         "File access denied", EACCES},
        {dir.File("device.pig"), [](const std::string& p) { BinaryFile::OpenRead(p); },
         "File access denied", EACCES},
        {dir.File("short.pig"), [](const std::string& p) { BinaryFile::CreateNew(p, 0644); },
         "I/O error 17", EEXIST},
        // The file is shorter than the program was told: the file system's answer, no errno.
        {dir.File("short.pig"), [](const std::string& p) { BinaryFile::OpenRead(p).Read(4); },
         "Read beyond end of file", 0},
        {dir.File("short.pig"), [](const std::string& p) { BinaryFile::OpenRead(p).ReadAt(2, 2); },
         "Read beyond end of file", 0},
        {dir.File("short.pig"), [](const std::string& p) { ReadWholeFile(p, 2); },
         "File too large: " + dir.File("short.pig"), 0},
    };
    for (const Case& c : cases) {
        try {
            c.call(c.path);
            ADD_FAILURE() << c.text << ": no error";
        } catch (const IoError& error) {
            EXPECT_EQ(error.what(), c.text) << c.path;
            EXPECT_EQ(error.Path(), c.path) << c.text;
            EXPECT_EQ(error.SystemError(), c.systemError) << c.text;
        }
    }
}

// The kernel's copy lands at the destination's position and moves it; it stops at the source's
// end, so that the caller's reads report what is missing, and leaves the source's position alone.
TEST(BinaryFile, CopyInKernelStopsAtTheSourceEnd) {
    const TempDir dir;
    std::vector<std::uint8_t> bytes(100000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    }
    WriteFile(dir.File("source"), bytes);
    BinaryFile source = BinaryFile::OpenRead(dir.File("source"));
    source.Seek(5);
    std::string created;
    BinaryFile copy = BinaryFile::CreateUnique(dir.File("copy"), created, dir.File("copy"));
    copy.Write(std::vector<std::uint8_t>{1, 2});

    const std::int64_t copied = copy.CopyInKernel(source, 1000, 60000);
    // A file system without the kernel's copy copies nothing; the test then checks the rest.
    EXPECT_TRUE(copied == 0 || copied == 60000) << copied;
    EXPECT_EQ(copy.Position(), 2 + copied);
    EXPECT_EQ(source.Position(), 5);
    EXPECT_LE(copy.CopyInKernel(source, 90000, 20000), 10000);
    copy.Close();

    const std::vector<std::uint8_t> written = testing::ReadFile(created);
    ASSERT_GE(written.size(), std::size_t(2 + copied));
    EXPECT_TRUE(
        std::equal(bytes.begin() + 1000, bytes.begin() + 1000 + copied, written.begin() + 2));
}

} // namespace
} // namespace quorvel
