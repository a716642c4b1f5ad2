// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each member of a mission's archive is to the game: a level or a secret level that the
// mission file names, a part of the briefings, or something else.
//
// Levels and secret levels are the members that the mission file's level and secret-level lines
// name, compared without regard to case as DOS compares names. The briefings of the first game are
// texts shown between the levels, stored as .TXB (encoded) or .TEX (plain) files: the mission's
// briefing, named after the mission file, and its ending. They show pictures (PCX files) and other
// files by name; every member that such a text names is a part of the briefings too.

#include "formats/hog/Hog.h"
#include "formats/msn/MissionContents.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quorvel::formats {

enum class HogMemberRole { Level, SecretLevel, Briefing, Other };

// "level", "secret level", "briefing", "other".
std::string_view HogMemberRoleText(HogMemberRole role);

// The role of each member, in member order. `archive` holds the members' data (the briefing
// texts are read for the names they give).
std::vector<HogMemberRole> MissionRoles(std::span<const HogMember> members,
                                        std::span<const std::uint8_t> archive,
                                        const MissionContents& mission);

// The text of a .TXB file: every byte but the line feed is rotated left by two bits and XORed
// with 0xA7, the inverse of the encoding (rotated right by two, XORed with 0xE9).
std::string DecodeBriefingText(std::span<const std::uint8_t> encoded);

} // namespace quorvel::formats
