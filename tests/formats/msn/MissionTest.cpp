// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/msn/Mission.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace formats = quorvel::formats;

// The functions return their text without a line end, which is a constant of its own. Keyword
// lines have a blank on both sides of the equals sign, the secret level's line none around its
// comma.
TEST(MissionWriter, LinesOfTheExampleMission) {
    EXPECT_EQ(formats::MissionNameLine("Example"), "name = Example");
    EXPECT_EQ(formats::MissionTypeLine(false), "type = normal");
    EXPECT_EQ(formats::MissionTypeLine(true), "type = anarchy");
    EXPECT_EQ(formats::MissionLevelCountLine(3), "num_levels = 3");
    EXPECT_EQ(formats::MissionSecretCountLine(1), "num_secrets = 1");
    EXPECT_EQ(formats::MissionSecretLine("SECRET1.RDL", 2), "SECRET1.RDL,2");
    EXPECT_EQ(formats::MissionLineEnd, "\r\n");
}

} // namespace
