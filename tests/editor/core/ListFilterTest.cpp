// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/ListFilter.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Runs typed filter texts against a name and a description and compares the verdict with a table.
// The words of a filter are split at blanks, and each has to occur somewhere in either text. A
// filter without words accepts everything, while MatchingNothing is a separate state that refuses
// everything.
struct FilterCase {
    const char* typed;
    const char* name;
    const char* description;
    bool matches;
};

TEST(ListFilter, EveryWordInTheNameOrTheDescriptionWithoutRegardToCase) {
    // The accented literals are split in two because a hexadecimal escape swallows all hexadecimal
    // digits behind it, and the C of CLAIR is one.
    const FilterCase cases[] = {
        {"", "door01", "Airlock door", true},
        {"  \t ", "door01", "Airlock door", true},
        {"LOCK", "door01", "Airlock door", true},
        {"Door01", "door01", "Airlock door", true},
        {"air 01", "door01", "Airlock door", true}, // one word in each
        {"air  door", "door01", "Airlock door", true},
        {"air 02", "door01", "Airlock door", false},
        {"lockdoor", "door01", "Airlock door", false}, // the blank between is part of the text
        {"k d", "door01", "Airlock door", true},
        // Latin-1 letters fold too; the multiplication sign (0xD7) is no letter beside 0xF7.
        {"\xC9"
         "CLAIR",
         "spark",
         "\xE9"
         "clair",
         true},
        {"\xD7", "spark", "\xF7", false},
    };
    for (const FilterCase& c : cases) {
        EXPECT_EQ(ListFilter(c.typed).Matches(c.name, c.description), c.matches)
            << "\"" << c.typed << "\" on " << c.name << " / " << c.description;
    }
    EXPECT_TRUE(ListFilter("  ").MatchesEverything());
    EXPECT_FALSE(ListFilter("a").MatchesEverything());
}

TEST(ListFilter, MatchingNothingRefusesEvenEmptyTexts) {
    const ListFilter nothing = ListFilter::MatchingNothing();
    EXPECT_FALSE(nothing.MatchesEverything());
    // Empty texts are the hard case, since a filter without words would accept them.
    EXPECT_FALSE(nothing.Matches("", ""));
    EXPECT_FALSE(nothing.Matches("door01", "Airlock door"));
}

} // namespace
} // namespace quorvel
