// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/IniFile.h"

#include "testkit/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using quorvel::IniFile;
using quorvel::ParseIniInteger;

// Checks strict number parsing, then reads and edits of INI text in memory, then loads and saves
// on disk. The edit tests build an IniFile from literal text, write to it and compare the whole
// text afterwards, so a disturbed neighbouring line shows up. The disk tests each work in a
// temporary folder of their own and judge a save by loading the path afresh, not by asking the
// object that wrote it.
TEST(ParseIniInteger, AcceptsWholeDecimalAndHexadecimalNumbersOnly) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Hexadecimal digits are taken as a 32-bit pattern, so $FFFFFFFF gives -1. Decimal text has to
    // fit the signed range: 2147483648 is one too many and yields nullopt instead of wrapping to
    // INT32_MIN.
    const Case cases[] = {
        {"0", 0},
        {"  42 ", 42},
        {"-17", -17},
        {"+5", 5},
        {"$10", 16},
        {"0x1f", 31},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"12abc", std::nullopt},
        {"true", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseIniInteger(c.text), c.value) << c.text;
    }
}

TEST(IniFile, ReadsSectionsAndKeysWithoutRegardToCase) {
    const IniFile ini = IniFile::FromText("; comment\r\n[position]\r\n left = 12 \r\nTOP=x\r\n"
                                          "[Descent Files]\r\nMainPIG=/games/d1/DESCENT.PIG\r\n");
    EXPECT_EQ(ini.ReadInteger("Position", "Left", 5), 12);
    EXPECT_EQ(ini.ReadInteger("Position", "Top", 5), 5) << "not a number: the default";
    EXPECT_EQ(ini.ReadInteger("Position", "Width", 7), 7);
    EXPECT_EQ(ini.ReadString("descent files", "mainpig"), "/games/d1/DESCENT.PIG");
    EXPECT_EQ(ini.ReadString("Misc", "Animate"), std::nullopt);
    EXPECT_FALSE(ini.ReadString("Position", "MainPIG")) << "keys belong to their section";
}

TEST(IniFile, BooleansAreIntegersAndAreWrittenAsOneAndZero) {
    IniFile ini = IniFile::FromText("[Misc]\nA=0\nB=1\nC=7\nD=true\n");
    EXPECT_FALSE(ini.ReadBool("Misc", "A", true));
    EXPECT_TRUE(ini.ReadBool("Misc", "B", false));
    EXPECT_TRUE(ini.ReadBool("Misc", "C", false));
    EXPECT_FALSE(ini.ReadBool("Misc", "D", false)) << "a word is not a number: the default";
    // D is asked for twice with opposite defaults, because a single call could not tell a default
    // from a parsed value.
    EXPECT_TRUE(ini.ReadBool("Misc", "D", true));
    ini.WriteBool("Misc", "A", true);
    ini.WriteBool("Misc", "B", false);
    // C was read as true but keeps its 7: reading does not normalise the stored text.
    EXPECT_EQ(ini.Text(), "[Misc]\nA=1\nB=0\nC=7\nD=true\n");
}

TEST(IniFile, WritingKeepsOtherLinesAndAppendsNewKeysToTheirSection) {
    IniFile ini = IniFile::FromText("; mine\n[Position]\nLeft=3\nOther=x\n\n[Misc]\nAnimate=1\n");
    ini.WriteInteger("Position", "Left", -20);
    ini.WriteInteger("Position", "Top", 9);
    ini.WriteString("Descent Files", "MainPIG", "/a b/c.pig");
    // Top lands after Other=x and before the blank line, so the gap between sections survives. The
    // section that did not exist goes to the end behind a blank line of its own.
    EXPECT_EQ(ini.Text(), "; mine\n[Position]\nLeft=-20\nOther=x\nTop=9\n\n[Misc]\nAnimate=1\n\n"
                          "[Descent Files]\nMainPIG=/a b/c.pig\n");
}

class IniFileOnDisk : public ::testing::Test {
protected:
    const quorvel::testing::TempDir scratch;
    // Declared after scratch because members are initialised in declaration order and this one
    // calls scratch.Path().
    std::filesystem::path dir = scratch.Path();
};

TEST_F(IniFileOnDisk, MissingFileIsEmptyAndSaveCreatesItsFolder) {
    EXPECT_EQ(IniFile::Load((dir / "none.ini").string()).Text(), "");
    IniFile ini;
    ini.WriteInteger("Position", "Left", 1);
    const auto path = dir / "sub" / "quorvel.ini";
    ASSERT_TRUE(ini.Save(path.string()));
    EXPECT_EQ(IniFile::Load(path.string()).ReadInteger("Position", "Left", 0), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "sub"), {}), 1)
        << "no temporary file left";
}

TEST_F(IniFileOnDisk, SaveThroughALinkWritesItsTarget) {
    const auto real = dir / "real.ini";
    const auto link = dir / "quorvel.ini";
    // The unnamed stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    std::ofstream(real) << "[Misc]\nAnimate=0\n";
    std::filesystem::create_symlink(real, link);
    IniFile ini = IniFile::Load(link.string());
    ini.WriteBool("Misc", "Animate", true);
    ASSERT_TRUE(ini.Save(link.string()));
    // A save that renamed a new file over the link's name would leave a regular file here and
    // real.ini unchanged.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(IniFile::Load(real.string()).ReadBool("Misc", "Animate", false));
}

TEST_F(IniFileOnDisk, FailedSaveKeepsTheOldFile) {
    namespace fs = std::filesystem;
    const auto path = dir / "quorvel.ini";
    std::ofstream(path) << "[Misc]\nAnimate=0\n";
    // Without write permission no file can be created or renamed in the folder. The read and
    // execute bits for others let user 65534 still reach it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    fs::permissions(path, fs::perms::owner_read | fs::perms::others_read);
    IniFile ini;
    ini.WriteBool("Misc", "Animate", true);
    // Root's rights would pass over the folder's permission bits: save as an unprivileged user.
    const bool wasRoot = ::geteuid() == 0;
    if (wasRoot) {
        // Only the effective user changes, so the process can become root again below.
        ASSERT_EQ(::seteuid(65534), 0);
    }
    const bool saved = ini.Save(path.string());
    if (wasRoot) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_FALSE(saved);
    // The default is true, so false can only come from the Animate=0 of the old file.
    EXPECT_FALSE(IniFile::Load(path.string()).ReadBool("Misc", "Animate", true));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1) << "no temporary file left";
}

} // namespace
