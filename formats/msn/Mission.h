// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mission (MSN) file: a DOS text file naming a mission, its type, its levels and its secret levels.
// The lines a writer emits; MissionContents.h reads them.

#include <cstddef>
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

} // namespace quorvel::formats
