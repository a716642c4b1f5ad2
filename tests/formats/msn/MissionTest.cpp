#include "formats/msn/Mission.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace formats = quorvel::formats;

std::vector<std::string> Lines(const std::string& text) {
    formats::MissionLineReader reader(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    std::vector<std::string> lines;
    while (auto line = reader.Next()) {
        lines.emplace_back(*line);
    }
    return lines;
}

using Lines_t = std::vector<std::string>;

TEST(MissionWriter, LinesOfTheExampleMission) {
    EXPECT_EQ(formats::MissionNameLine("Example"), "name = Example");
    EXPECT_EQ(formats::MissionTypeLine(false), "type = normal");
    EXPECT_EQ(formats::MissionTypeLine(true), "type = anarchy");
    EXPECT_EQ(formats::MissionLevelCountLine(3), "num_levels = 3");
    EXPECT_EQ(formats::MissionSecretCountLine(1), "num_secrets = 1");
    EXPECT_EQ(formats::MissionSecretLine("SECRET1.RDL", 2), "SECRET1.RDL,2");
    EXPECT_EQ(formats::MissionLineEnd, "\r\n");
}

TEST(MissionLineReader, LineEndsAndEmptyLines) {
    struct Case {
        std::string text;
        Lines_t lines;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\n\n\rb", {"a", "b"}},
        {"last line", {"last line"}},
        {"", {}},
        {"\r\n\r\n", {}},
        {"a\n\rb", {"a", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lines(c.text), c.lines) << c.text;
    }
}

TEST(MissionLineReader, LongLinesComeInPiecesOf129Bytes) {
    const std::string long200(200, 'x');
    EXPECT_EQ(Lines(long200), (Lines_t{std::string(129, 'x'), std::string(71, 'x')}));
    // A line end right after a full piece only ends that piece.
    EXPECT_EQ(Lines(std::string(129, 'y') + "\r\nz"), (Lines_t{std::string(129, 'y'), "z"}));
}

TEST(MissionLevelName, DotAmongFirstTwelveAndCutCharacters) {
    struct Case {
        std::string line;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"name = Example", std::nullopt},
        {"num_levels = 3", std::nullopt},
        {"LEVEL01.RDL", "LEVEL01.RDL"},
        {"SECRET1.RDL,2", "SECRET1.RDL"},
        {"name = a.b mission", "name"},
        {"levels\\LEVEL01.RDL", std::nullopt},
        {"abcdefghijk.RDL", "abcdefghijk.RDL"},
        {"abcdefghijkl.RDL", std::nullopt},
        {"A.RDL\tcomment", "A.RDL"},
        {"A.RDL\xFFjunk", "A.RDL"},
        {"A.RDL more", "A.RDL"},
        {".", "."},
        {"ABCDEFGHI.RDLX", "ABCDEFGHI.RDLX"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formats::MissionLevelName(c.line), c.name) << c.line;
    }
}

} // namespace
