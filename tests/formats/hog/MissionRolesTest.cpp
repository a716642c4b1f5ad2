// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/hog/MissionRoles.h"

#include "testkit/HogBuilder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace formats = quorvel::formats;

using quorvel::testing::HogBuilder;

// A briefing text as the game stores it: each byte but LF rotated right by two, XORed with 0xE9.
std::string EncodedBriefing(std::string_view text) {
    std::string encoded;
    // The loop goes byte by byte and lets line feeds through unchanged, so the encoded text keeps
    // the line structure of the plain one.
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        // The shift to the left works on an int, and the cast drops what spills above bit 7. For
        // 'A' (0x41) the two halves are 0x10 and 0x40, together 0x50, and the XOR gives 0xB9, the
        // byte the first test decodes.
        encoded.push_back(byte == '\n' ? '\n'
                                       : static_cast<char>(((byte >> 2) | (byte << 6)) ^ 0xE9));
    }
    return encoded;
}

// The span borrows the text's storage, so a temporary passed here lasts only to the end of the
// full expression that uses it.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(DecodeBriefingText, UndoesTheGamesEncodingAndKeepsLineFeeds) {
    const std::vector<std::uint8_t> encoded = {0xB9, '\n', 0xB9};
    EXPECT_EQ(formats::DecodeBriefingText(encoded), "A\nA");
    const std::string text = "$S1\nThe reactor \xA0 lies $Zbelow.pcx\n";
    EXPECT_EQ(formats::DecodeBriefingText(Bytes(EncodedBriefing(text))), text);
}

TEST(MissionRoles, LevelsFromTheMissionBriefingsFromTheirTextsTheRestOther) {
    // LEVEL03.RDL is left out of this text on purpose: the archive has it, and its extension alone
    // must not make it a level.
    const std::string mission = "name = C.O.D.\r\nnum_levels = 2\r\nlevel01.rdl\r\nLEVEL02.RDL\r\n"
                                "num_secrets = 1\r\nSECRET.RDL,1\r\n";
    // The picture's name follows the "$Z" directly, so the search must not take the Z as part of
    // it.
    const std::string briefing = EncodedBriefing("$S1\nShown: $Zbrief01.pcx and cod2.pcx\n");
    const auto archive = HogBuilder()
                             .Entry("LEVEL01.RDL", "1")
                             .Entry("LEVEL02.RDL", "2")
                             .Entry("SECRET.RDL", "s")
                             .Entry("COD.TXB", briefing)
                             .Entry("ENDING.TEX", "The end: OUTRO.PCX\n")
                             .Entry("BRIEF01.PCX", "p")
                             .Entry("COD2.PCX", "p")
                             .Entry("OUTRO.PCX", "p")
                             .Entry("2.PCX", "p") // inside "cod2.pcx": not named
                             .Entry("UNUSED.PCX", "p")
                             .Entry("LEVEL03.RDL", "3")
                             .Bytes();
    const auto members = formats::ReadHogMembers(archive);
    ASSERT_TRUE(members);
    const auto roles =
        formats::MissionRoles(*members, archive, formats::ReadMissionContents(Bytes(mission)));
    std::vector<std::string> texts;
    for (const auto role : roles) {
        texts.emplace_back(formats::HogMemberRoleText(role));
    }
    // The roles come in archive order, one for each member. OUTRO.PCX counts as a briefing because
    // the unencoded ENDING.TEX names it, so both kinds of text are searched.
    EXPECT_EQ(texts, (std::vector<std::string>{"level", "level", "secret level", "briefing",
                                               "briefing", "briefing", "briefing", "briefing",
                                               "other", "other", "other"}));
}

} // namespace
