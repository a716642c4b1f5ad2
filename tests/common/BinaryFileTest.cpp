// Every failing call of a BinaryFile names the file it was opened by and the errno value.

#include "common/BinaryFile.h"

#include "common/IoError.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::TempDir;
using testing::WriteFile;

TEST(BinaryFile, ErrorsCarryThePathAndTheSystemError) {
    const TempDir dir;
    WriteFile(dir.File("short.pig"), {1, 2, 3});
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
        {dir.File("short.pig"), [](const std::string& p) { BinaryFile::CreateNew(p, 0644); },
         "I/O error 17", EEXIST},
        // The file is shorter than the program was told: the file system's answer, no errno.
        {dir.File("short.pig"), [](const std::string& p) { BinaryFile::OpenRead(p).Read(4); },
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

} // namespace
} // namespace quorvel
