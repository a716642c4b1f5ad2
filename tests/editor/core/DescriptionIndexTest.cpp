// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/DescriptionIndex.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// The text is made from the name, so records with different names also differ in their text.
DescriptionRecord Rec(const std::string& name) {
    return DescriptionRecord::Make(name, 'T', name + " text");
}

// Puts an unnamed "Unknown" record at the head of both lists, then encodes and parses them, so the
// tests search tables that went through the real data format. Take care with the order: the
// encoder wants sounds before bitmaps, the reverse of the parameters here, and as both have the
// same type a swap would still compile.
ProgramData TablesWith(std::vector<DescriptionRecord> bitmaps,
                       std::vector<DescriptionRecord> sounds) {
    bitmaps.insert(bitmaps.begin(), DescriptionRecord::Make("", '?', "Unknown bitmap"));
    sounds.insert(sounds.begin(), DescriptionRecord::Make("", '?', "Unknown sound"));
    return ParseProgramData(EncodeProgramData(sounds, bitmaps, Palette{}));
}

// The index gives the record the plain searches give, for whole names (repeated ones among
// them), prefixes, the empty prefix and names nothing fits, on full and on short tables.
TEST(DescriptionIndex, SameRecordsAsTheSearches) {
    // rock01 meets an exact record as well as the shorter rock and rock0, which makes the choice
    // between several fits matter. zzz has a record in the second table only.
    const std::vector<std::string> names = {"rock01", "door05", "rock02", "rock0",  "metl9",
                                            "gauge",  "zzz",    "",       "laser0", "laser01",
                                            "laser",  "h1",     "c9",     "d",      "x"};
    // The tables differ in length, in the order of short and long names, and in repeats such as
    // door05 and laser01. The last one holds nothing but the two unnamed records.
    const ProgramData tables[] = {
        TablesWith({Rec("rock"), Rec("rock0"), Rec("metl"), Rec("door"), Rec("rbot"), Rec("exp"),
                    Rec("gauge"), Rec(""), Rec("door05"), Rec("rock01"), Rec("door05")},
                   {Rec("laser0"), Rec("laser01"), Rec("laser01"), Rec("")}),
        TablesWith({Rec("rock"), Rec("rock0"), Rec("metl"), Rec("door"), Rec("rbot"), Rec("exp"),
                    Rec("gauge"), Rec("h"), Rec("zzz"), Rec("rock01")},
                   {}),
        TablesWith({Rec("a"), Rec("b"), Rec("c")}, {Rec("laser")}),
        TablesWith({}, {}),
    };
    for (const ProgramData& data : tables) {
        const DescriptionIndex index(data);
        for (const std::string& name : names) {
            // The plain searches supply the expected record, so no answers are spelled out here. A
            // change to their matching rule has to be made in the index as well, or this fails.
            EXPECT_EQ(index.Bitmap(name), data.FindBitmapDesc(name)) << name;
            EXPECT_EQ(index.Sound(name), data.FindSoundDesc(name)) << name;
        }
    }
}

} // namespace
} // namespace quorvel
