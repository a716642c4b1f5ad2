// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/msn/Mission.h"

namespace quorvel::formats {

// Builds single lines of a mission file without their line end, which the caller adds from
// MissionLineEnd. ReadMissionContents takes level lines after "num_secrets" as secret levels, so
// that count line must precede them.
std::string MissionNameLine(std::string_view missionName) {
    return "name = " + std::string(missionName);
}

std::string MissionTypeLine(bool anarchy) {
    return anarchy ? "type = anarchy" : "type = normal";
}

std::string MissionLevelCountLine(std::size_t count) {
    return "num_levels = " + std::to_string(count);
}

std::string MissionSecretCountLine(std::size_t count) {
    return "num_secrets = " + std::to_string(count);
}

std::string MissionSecretLine(std::string_view levelName, long levelNumber) {
    return std::string(levelName) + "," + std::to_string(levelNumber);
}

} // namespace quorvel::formats
