// SPDX-License-Identifier: GPL-3.0-or-later
#include "tamble/CommandLine.h"

#include <gtest/gtest.h>

namespace {

namespace tamble = quorvel::tamble;

using Args = std::vector<std::string>;

// The number is read from the front: leading blanks and one sign are accepted, and reading stops
// at the first character that is not a digit, so "12abc" gives 12. Text without a digit gives an
// empty optional, which keeps it apart from a real 0.
TEST(ParseSecretNumber, ReadsLikeADecimalInteger) {
    struct Case {
        const char* text;
        std::optional<long> number;
    };
    // Values beyond 32 bits are held at the nearest limit instead of wrapping: 99999999999 becomes
    // 2147483647.
    const Case cases[] = {
        {"2", 2},
        {"12abc", 12},
        {"  7", 7},
        {"-3", -3},
        {"+4", 4},
        {"0", 0},
        {"", {}},
        {"abc", {}},
        {"-", {}},
        {" ", {}},
        {"99999999999", 2147483647L},
        {"-99999999999", -2147483648L},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tamble::ParseSecretNumber(c.text), c.number) << "'" << c.text << "'";
    }
}

TEST(ParseCommandLine, OptionsSetTheDirectoriesAndStopAtTheFirstOtherArgument) {
    // Only the one character after the option letter is the separator, so the second colon in
    // "-h:c:/data/" stays in the path, and "=" serves as well. "-x" comes after MISSION and is
    // therefore kept as a level argument, not refused as an unknown option.
    const auto parsed = tamble::ParseCommandLine(
        {"-h:c:/data/", "-r=lv/", "MISSION", "LEVEL*", "-x", "+2", "SECRET*"});
    // Ends the test here on a refusal, because the lines below dereference the optional.
    ASSERT_TRUE(parsed.commandLine);
    EXPECT_EQ(parsed.commandLine->archiveDirectory, "c:/data/");
    EXPECT_EQ(parsed.commandLine->levelDirectory, "lv/");
    EXPECT_EQ(parsed.commandLine->mission, "MISSION");
    EXPECT_EQ(parsed.commandLine->levelArguments, (Args{"LEVEL*", "-x", "+2", "SECRET*"}));

    const auto defaults = tamble::ParseCommandLine({"M", "L"});
    ASSERT_TRUE(defaults.commandLine);
    EXPECT_EQ(defaults.commandLine->archiveDirectory, "../");
    EXPECT_EQ(defaults.commandLine->levelDirectory, "levels/");
}

TEST(ParseCommandLine, RefusalsAndTheirLines) {
    struct Case {
        Args args;
        Args lines;
    };
    const Case cases[] = {
        {{"-x:foo", "M", "L"}, {"Unknown option x"}},
        {{"-h:a/", "M"}, {"Not enough parameters.", "Try tamble without parameters for usage."}},
        {{"-h:a/", "-r:b/"},
         {"Not enough parameters.", "Try tamble without parameters for usage."}},
        {{"-h", "M", "L"}, {"Option -h needs a separator and a directory, as in -h:../"}},
        {{"M", "L", "+x", "S"}, {"No level number in secret level argument +x."}},
        {{"M", "+", "S"}, {"No level number in secret level argument +."}},
    };
    for (const auto& c : cases) {
        const auto parsed = tamble::ParseCommandLine(c.args);
        EXPECT_FALSE(parsed.commandLine);
        // The whole list is compared, so a missing, extra or reordered line fails too. The failure
        // text uses the first argument, so a case must have at least one.
        EXPECT_EQ(parsed.errorLines, c.lines) << c.args[0];
    }
    // The argument after a "+N" is its pattern, even when it begins with "+".
    EXPECT_TRUE(tamble::ParseCommandLine({"M", "+2", "+x"}).commandLine);
}

} // namespace
