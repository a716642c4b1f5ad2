#pragma once
// Mission (MSN) file: a DOS text file naming a mission, its type, its levels and its secret levels.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvel::formats {

// Every line a writer emits ends with CR LF.
inline constexpr std::string_view MissionLineEnd = "\r\n";

std::string MissionNameLine(std::string_view missionName); // "name = %s"
std::string MissionTypeLine(bool anarchy);                 // "type = anarchy" / "type = normal"
std::string MissionLevelCountLine(std::size_t count);      // "num_levels = %d"
std::string MissionSecretCountLine(std::size_t count);     // "num_secrets = %d"
std::string MissionSecretLine(std::string_view levelName, long levelNumber); // "%s,%d"

// The longest line a reader takes at once; longer text goes on as the next line.
inline constexpr std::size_t MissionLinePieceSize = 129;

// Reads the lines of a mission file held in memory: a line ends at CR, LF or CR LF; a line holds
// at most 129 bytes; a last line without a line end counts; empty lines are skipped.
class MissionLineReader {
public:
    explicit MissionLineReader(std::span<const std::uint8_t> text) : text_(text) {}

    // The next non-empty line without its line end, or nothing at the end of the text.
    std::optional<std::string_view> Next();

private:
    std::span<const std::uint8_t> text_;
    std::size_t position_ = 0;
};

// A line names a level file when a dot occurs among its first 12 characters; the name is the text
// before the first blank, tab, comma, 0xFF, CR or LF. Other lines give nothing. The name is not
// checked against the archive's 13-character name field.
std::optional<std::string> MissionLevelName(std::string_view line);

} // namespace quorvel::formats
