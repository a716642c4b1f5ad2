// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/TextOps.h"

#include "doslayer/DosPath.h"

#include <gtest/gtest.h>

namespace {

namespace doslayer = quorvel::doslayer;

// The base is the second argument, and digits above nine are capital letters, up to Z for 35 in
// base 36. Zero still gives one digit, while base 1, which has no place values to write, gives an
// empty text.
TEST(NumberToText, WritesDigitsMostSignificantFirst) {
    EXPECT_EQ(doslayer::NumberToText(0, 10), "0");
    EXPECT_EQ(doslayer::NumberToText(65535, 10), "65535");
    EXPECT_EQ(doslayer::NumberToText(0xBEEF, 16), "BEEF");
    EXPECT_EQ(doslayer::NumberToText(5, 2), "101");
    EXPECT_EQ(doslayer::NumberToText(35, 36), "Z");
    EXPECT_EQ(doslayer::NumberToText(12, 1), "");
    EXPECT_EQ(doslayer::LongToText(0), "0");
    EXPECT_EQ(doslayer::LongToText(4294967295u), "4294967295");
}

TEST(TextOps, WorkUpToTheTerminatingZero) {
    // Built with an explicit length of 9, as a plain literal would end at the zero. The characters
    // next to the letter range and the byte 0xE4 stay as they are, and so does the r behind the
    // zero.
    std::string text("abz{`\xE4"
                     "q\0r",
                     9);
    doslayer::UpperCaseText(text);
    EXPECT_EQ(text, std::string("ABZ{`\xE4"
                                "Q\0r",
                                9));
    EXPECT_EQ(doslayer::TextLength(text), 7u);
    // The earliest position in the text wins, not the order of the set: the comma at 2 comes
    // before the space at 4.
    EXPECT_EQ(doslayer::FindAnyOf("ab,c d", " ,"), 2u);
    EXPECT_FALSE(doslayer::FindAnyOf(std::string("ab\0,", 4), ","));
}

TEST(SiblingName, TakesTheFirstDotOfTheLastPathElement) {
    EXPECT_EQ(doslayer::SiblingName("MYGAME.MSN", "HOG"), "MYGAME.HOG");
    EXPECT_EQ(doslayer::SiblingName("mygame", "HOG"), "mygame.HOG");
    // The dot in dir.x belongs to a folder and is passed over; my.game.msn is then cut at its
    // first dot, leaving my.
    EXPECT_EQ(doslayer::SiblingName("../dir.x/my.game.msn", "LOG"), "../dir.x/my.LOG");
    EXPECT_EQ(doslayer::SiblingName("dir.x\\mygame", "LOG"), "dir.x\\mygame.LOG");
    EXPECT_EQ(doslayer::SiblingName("averylongmissionname.msn", "HOG"), "averylongmissionname.HOG");
    // Both kinds of slash end a path element, so the name begins after the backslash at index 3.
    EXPECT_EQ(doslayer::FileNameStart("a/b\\c.msn"), 4u);
}

} // namespace
