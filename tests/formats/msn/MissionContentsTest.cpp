// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/msn/MissionContents.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace formats = quorvel::formats;
using formats::MissionSkipReason;

formats::MissionContents Read(const std::string& text) {
    return formats::ReadMissionContents(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Each item as "line:name" (secrets "line:name@N", "@-" for no number; skipped "line:name!R").
std::vector<std::string> Items(const formats::MissionContents& contents) {
    std::vector<std::string> items;
    for (const auto& level : contents.levels) {
        items.push_back(std::to_string(level.line) + ":" + level.name);
    }
    for (const auto& secret : contents.secretLevels) {
        items.push_back(std::to_string(secret.line) + ":" + secret.name + "@" +
                        (secret.attachedTo ? std::to_string(*secret.attachedTo) : "-"));
    }
    for (const auto& skipped : contents.skipped) {
        items.push_back(std::to_string(skipped.line) + ":" + skipped.name + "!" +
                        std::to_string(static_cast<int>(skipped.reason)));
    }
    return items;
}

using Items_t = std::vector<std::string>;

TEST(MissionContents, TheMissionTheLevelPackerWrites) {
    const auto contents = Read("name = Example\r\ntype = normal\r\nnum_levels = 3\r\n"
                               "LEVEL01.RDL\r\nLEVEL02.RDL\r\nLEVEL03.RDL\r\n"
                               "num_secrets = 1\r\nSECRET1.RDL,2\r\n");
    EXPECT_EQ(Items(contents),
              (Items_t{"4:LEVEL01.RDL", "5:LEVEL02.RDL", "6:LEVEL03.RDL", "8:SECRET1.RDL@2"}));
    ASSERT_EQ(contents.keywords.size(), 4u);
    EXPECT_EQ(contents.keywords[0].key, "name");
    EXPECT_EQ(contents.keywords[0].value, "Example");
    EXPECT_EQ(contents.keywords[3].line, 7u);
    ASSERT_NE(contents.Keyword("NUM_LEVELS"), nullptr);
    EXPECT_EQ(contents.Keyword("num_levels")->value, "3");
    EXPECT_EQ(contents.Keyword("briefing"), nullptr);
}

TEST(MissionContents, KeywordLinesByKeyAndEqualsWhereverADotFalls) {
    struct Case {
        std::string text;
        Items_t items;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        // A mission named with dots is a keyword line, never a level.
        {"name = C.O.D.\nnum_levels = 1\nA.RDL\n", {"3:A.RDL"}, {"name", "num_levels"}},
        {"name=C.O.D.\nA.RDL", {"2:A.RDL"}, {"name"}},
        // Keywords in any order, unknown keys included; levels without a dot are levels.
        {"num_levels = 2\nLEVEL1\ntype = anarchy\nbriefing = b.txb\nname = x\nL2.RDL",
         {"2:LEVEL1", "6:L2.RDL"},
         {"num_levels", "type", "briefing", "name"}},
        // Not a word before "=": a level line.
        {"a b = c\nx.y=z", {"1:a", "2:x.y=z"}, {}},
        // Blanks before a line are dropped; text after the name is not part of it.
        {"  \tA.RDL ; first\n\tB.RDL\tcomment\nC.RDL\xFFjunk",
         {"1:A.RDL", "2:B.RDL", "3:C.RDL"},
         {}},
    };
    for (const auto& c : cases) {
        const auto contents = Read(c.text);
        EXPECT_EQ(Items(contents), c.items) << c.text;
        std::vector<std::string> keys;
        for (const auto& keyword : contents.keywords) {
            keys.push_back(keyword.key);
        }
        EXPECT_EQ(keys, c.keys) << c.text;
    }
}

TEST(MissionContents, SecretLevelsAndTheirAttachment) {
    struct Case {
        std::string text;
        Items_t items;
    };
    const Case cases[] = {
        {"A.RDL\nnum_secrets = 3\nS1.RDL,1\nS2.RDL, +2\nS3.RDL\n",
         {"1:A.RDL", "3:S1.RDL@1", "4:S2.RDL@2", "5:S3.RDL@-"}},
        {"num_secrets=1\nS.RDL,x\nS.RDL,-4\nS.RDL,99999999999999999999",
         {"2:S.RDL@-", "3:S.RDL@-4", "4:S.RDL@-"}},
        // Before the secrets' count the ",N" is not read; after a later num_levels, levels again.
        {"A.RDL,2\nnum_secrets = 1\nS.RDL,1\nnum_levels = 2\nB.RDL",
         {"1:A.RDL", "5:B.RDL", "3:S.RDL@1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Items(Read(c.text)), c.items) << c.text;
    }
}

TEST(MissionContents, LinesThatNameNoArchiveMemberAreSkippedWithTheReason) {
    const auto contents = Read("levels\\LEVEL01.RDL\r\nlv/L2.RDL\r\nC:L3.RDL\r\n"
                               "ABCDEFGHIJKLMN\r\nABCDEFGH.RDLX\r\n,2\r\nnum_secrets = 1\r\n"
                               "SECRETLEVEL01.RDL,1\r\n");
    EXPECT_EQ(Items(contents),
              (Items_t{"5:ABCDEFGH.RDLX", "1:levels\\LEVEL01.RDL!1", "2:lv/L2.RDL!1",
                       "3:C:L3.RDL!1", "4:ABCDEFGHIJKLMN!0", "6:!2", "8:SECRETLEVEL01.RDL!0"}));
    EXPECT_EQ(contents.skipped[4].text, ",2");
    EXPECT_EQ(formats::MissionSkipText(MissionSkipReason::NameTooLong),
              "level file name longer than 13 characters");
}

TEST(MissionContents, LineEndsLineNumbersAndZeroBytes) {
    struct Case {
        std::string text;
        Items_t items;
    };
    const Case cases[] = {
        {"A.RDL\r\nB.RDL\r\n", {"1:A.RDL", "2:B.RDL"}},
        {"A.RDL\nB.RDL", {"1:A.RDL", "2:B.RDL"}},
        {"A.RDL\rB.RDL\r", {"1:A.RDL", "2:B.RDL"}},
        // Empty and blank lines count as lines but give nothing.
        {"\r\n\n  \n\rA.RDL", {"5:A.RDL"}},
        {std::string("A.RDL\0B.RDL\nC.RDL", 17), {"1:A.RDL", "2:C.RDL"}},
        {"", {}},
        // A long line stays one line: the rest of a long mission name is no level.
        {"name = " + std::string(255, 'n') + "\r\nA.RDL", {"2:A.RDL"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Items(Read(c.text)), c.items) << c.text;
    }
}

} // namespace
