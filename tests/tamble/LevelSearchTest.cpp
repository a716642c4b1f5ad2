// SPDX-License-Identifier: GPL-3.0-or-later
#include "tamble/LevelSearch.h"

#include "testkit/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace tamble = quorvel::tamble;
namespace fs = std::filesystem;

TEST(MatchesDosPattern, NameAndExtensionMatchedApartWithoutCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A "?" also matches no character at the end of the name: "LEVEL?.rdl" takes LEVEL.RDL and
    // LEVEL1.RDL, but not LEVEL12.RDL, which has one character too many.
    const Case cases[] = {
        {"LEVEL*.rdl", "level01.rdl", true},   {"LEVEL*.rdl", "LEVEL.RDL", true},
        {"LEVEL*.rdl", "level01.rdx", false},  {"LEVEL*.rdl", "level01.rdl.bak", false},
        {"LEVEL*.rdl", "xlevel01.rdl", false}, {"LEVEL?.rdl", "LEVEL1.RDL", true},
        {"LEVEL?.rdl", "LEVEL.RDL", true},     {"LEVEL?.rdl", "LEVEL12.RDL", false},
        {"SECRET.rdl", "secret1.rdl", false},  {"SECRET.rdl", "Secret.Rdl", true},
        {"A*B.rdl", "AXYZ.rdl", true}, // DOS ignores what follows "*"
        {"*.rdl", "anything.RDL", true},       {"*.rdl", "noext", false},
        {"L?V*.rdl", "LEVEL2.RDL", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tamble::MatchesDosPattern(c.pattern, c.name), c.matches)
            << c.pattern << " / " << c.name;
    }
}

TEST(FindLevelFiles, VisibleFilesThatAreNotDirectoriesInUpperCaseNameOrder) {
    const quorvel::testing::TempDir scratch;
    const fs::path dir = scratch.Path();
    fs::create_directories(dir / "level03.rdl"); // a directory is never a level
    // The link is followed when the type is checked: level05.rdl leads to a directory and must be
    // missing from the result as well.
    fs::create_directory_symlink(dir / "level03.rdl", dir / "level05.rdl");
    // Found, so that opening it can refuse it with a message.
    ASSERT_EQ(mkfifo((dir / "level04.rdl").c_str(), 0600), 0);
    // The files are created out of order and in mixed case. Sorting the real names by bytes would
    // put LEVEL02.RDL before level01.rdl, since "L" comes before "l"; the upper-case names give
    // 01, 02, 04, 10.
    std::ofstream(dir / "level10.rdl") << "0123456789";
    std::ofstream(dir / "LEVEL02.RDL") << "ab";
    std::ofstream(dir / "level01.rdl") << "";
    std::ofstream(dir / ".level04.rdl") << "hidden";
    std::ofstream(dir / "other.rdl") << "";

    const auto found = tamble::FindLevelFiles(dir.string() + "/LEVEL*.rdl");
    // The count must hold before the entries are indexed.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].dosName, "LEVEL01.RDL");
    // The spelling on disk is kept beside the upper-case name, as a file system that heeds case
    // needs it to open the file.
    EXPECT_EQ(found[0].realName, "level01.rdl");
    EXPECT_EQ(found[1].dosName, "LEVEL02.RDL");
    EXPECT_EQ(found[2].dosName, "LEVEL04.RDL");
    EXPECT_EQ(found[3].dosName, "LEVEL10.RDL");

    // A directory that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(tamble::FindLevelFiles(dir.string() + "/missing/*.rdl").empty());
}

} // namespace
