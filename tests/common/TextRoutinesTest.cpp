// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TextRoutines.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Pins the results of small number-formatting and text-slicing routines, each call standing on its
// own.
TEST(TextRoutines, NumbersToText) {
    EXPECT_EQ(IntToText(0), "0");
    // Written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(IntToText(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToTextZero(7, 3), "007");
    EXPECT_EQ(IntToTextZero(1234, 3), "1234");
    // Zeros go in front of the whole text, sign included: "-5" has two characters, so one zero
    // makes three.
    EXPECT_EQ(IntToTextZero(-5, 3), "0-5");
    EXPECT_EQ(RealToText(1.4, 3, 1), "1.4");
    EXPECT_EQ(RealToText(1, 3, 1), "1.0");
    // The width is a minimum: "2.50" gets two blanks to reach six, while "1234.5" below exceeds
    // its three and stays whole.
    EXPECT_EQ(RealToText(2.5, 6, 2), "  2.50");
    EXPECT_EQ(RealToText(1234.5, 3, 1), "1234.5");
}

TEST(TextRoutines, PiecesOfText) {
    EXPECT_EQ(LeftText("abcdef", 2), "ab");
    // A count beyond the length gives the whole text.
    EXPECT_EQ(LeftText("abc", 5), "abc");
    EXPECT_EQ(RightText("abcdef", 2), "ef");
    EXPECT_EQ(RightText("abc", 5), "abc");
    EXPECT_EQ(RightText("abc", 0), "");
    EXPECT_EQ(LongMax(-3, 2), 2);
    // The slash stays with the directory, so directory and name joined give the path again.
    EXPECT_EQ(DirectoryPart("/games/descent/descent.pig"), "/games/descent/");
    EXPECT_EQ(DirectoryPart("descent.pig"), "");
    EXPECT_EQ(NamePart("/games/descent/descent.pig"), "descent.pig");
}

} // namespace
} // namespace quorvel
