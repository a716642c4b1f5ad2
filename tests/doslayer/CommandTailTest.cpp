// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/CommandTail.h"

#include <gtest/gtest.h>

namespace {

namespace doslayer = quorvel::doslayer;

// Runs one test over a table of shell arguments and the pieces they should split into. For each
// case a CommandTail is built, counted, read piece by piece until it gives nothing, and counted
// again. Commas, semicolons and plus signs split an argument; blanks and slashes inside it do not.
struct TailCase {
    std::vector<std::string> shellArguments;
    std::vector<std::string> arguments;
};

class CommandTailRules : public testing::TestWithParam<TailCase> {};

TEST_P(CommandTailRules, SplitsEachShellArgument) {
    doslayer::CommandTail tail(GetParam().shellArguments);
    EXPECT_EQ(tail.CountArguments(), GetParam().arguments.size());
    std::vector<std::string> got;
    // The loop ends on a missing value, not on an empty text: ",a" gives "" first and then "a".
    while (auto argument = tail.NextArgument()) {
        got.push_back(*argument);
    }
    EXPECT_EQ(got, GetParam().arguments);
    EXPECT_FALSE(tail.NextArgument()); // and stays at the end
    // The count covers the whole tail, so reading the pieces does not lower it.
    EXPECT_EQ(tail.CountArguments(), GetParam().arguments.size());
}

// A separator ends the piece before it, even an empty one, so "a,,b" gives three pieces. Nothing
// follows the last separator in "a,", so it gives one, and an empty argument gives none.
INSTANTIATE_TEST_SUITE_P(Cases, CommandTailRules,
                         testing::Values(
                             // The shell passes "  a.msn,b /c" as two words.
                             TailCase{{"a.msn,b", "/c"}, {"a.msn", "b", "/c"}}, TailCase{{}, {}},
                             TailCase{{""}, {}}, TailCase{{"a;b+c"}, {"a", "b", "c"}},
                             TailCase{{",a"}, {"", "a"}}, TailCase{{"a,,b"}, {"a", "", "b"}},
                             TailCase{{"a,"}, {"a"}},
                             TailCase{{"my missions/a.msn"}, {"my missions/a.msn"}},
                             TailCase{{"../x/a.msn", "/abs/b.hog"}, {"../x/a.msn", "/abs/b.hog"}}));

} // namespace
