// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/hog/MissionRoles.h"

#include "common/TextRoutines.h"

#include <algorithm>

namespace quorvel::formats {

namespace {

// Sorts the members of an archive into levels, secret levels, parts of the briefings and the rest.
// MissionRoles goes over the members twice: first it matches their names against the mission's
// lists and gathers the text of the briefing files, then it searches that text for the members
// still marked Other. The second pass has to wait for the first, because a text may name a member
// stored before it.
bool EndsWithoutCase(std::string_view name, std::string_view extension) {
    return name.size() >= extension.size() &&
           SameTextWithoutCase(name.substr(name.size() - extension.size()), extension);
}

bool IsBriefingText(std::string_view name) {
    return EndsWithoutCase(name, ".txb") || EndsWithoutCase(name, ".tex");
}

// The dot counts as part of a name, so "moon.pcx" is not found in "moon.pcx.old".
bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// True when the text names the file: the name, without regard to case, neither followed by a
// character of a name nor preceded by one, except by the letter of a code such as "$Z".
bool Names(std::string_view text, std::string_view name) {
    if (name.empty()) {
        return false;
    }
    // Goes on after a rejected match, since the name may stand alone later in the text. A name
    // longer than the text gives no round at all.
    for (std::size_t at = 0; at + name.size() <= text.size(); ++at) {
        if (!SameTextWithoutCase(text.substr(at, name.size()), name)) {
            continue;
        }
        const std::size_t end = at + name.size();
        const bool endsThere = end == text.size() || !IsNameCharacter(text[end]);
        // For "moon.pcx", the text "$Zmoon.pcx" matches because the "$" stands two places before
        // the name, while "xmoon.pcx" does not.
        const bool startsThere =
            at == 0 || !IsNameCharacter(text[at - 1]) || (at >= 2 && text[at - 2] == '$');
        if (endsThere && startsThere) {
            return true;
        }
    }
    return false;
}

// A template because levels and secret levels are different types that share only the name member
// used here.
template <typename Levels> bool NamedBy(const Levels& levels, std::string_view name) {
    return std::any_of(levels.begin(), levels.end(),
                       [&](const auto& level) { return SameTextWithoutCase(level.name, name); });
}

} // namespace

std::string_view HogMemberRoleText(HogMemberRole role) {
    switch (role) {
    case HogMemberRole::Level:
        return "level";
    case HogMemberRole::SecretLevel:
        return "secret level";
    case HogMemberRole::Briefing:
        return "briefing";
    case HogMemberRole::Other:
        break;
    }
    return "other";
}

std::string DecodeBriefingText(std::span<const std::uint8_t> encoded) {
    std::string text;
    text.reserve(encoded.size());
    for (const std::uint8_t byte : encoded) {
        // Must come before the rotation, which would turn 0x0A into 0x8F.
        if (byte == '\n') {
            text.push_back('\n');
            continue;
        }
        // The shift works on an int, and the cast drops the bits above the eighth. For 0xB9 the
        // rotation gives 0xE6, and the XOR gives 0x41, the letter "A".
        const auto rotated = static_cast<std::uint8_t>((byte << 2) | (byte >> 6));
        text.push_back(static_cast<char>(rotated ^ 0xA7));
    }
    return text;
}

std::vector<HogMemberRole> MissionRoles(std::span<const HogMember> members,
                                        std::span<const std::uint8_t> archive,
                                        const MissionContents& mission) {
    std::vector<HogMemberRole> roles(members.size(), HogMemberRole::Other);
    std::string briefings; // every briefing text, one after the other
    for (std::size_t i = 0; i < members.size(); ++i) {
        const HogMember& member = members[i];
        // The order decides: a name in both lists is a level, and a member the mission file lists
        // is not read as a briefing text whatever its extension.
        if (NamedBy(mission.levels, member.name)) {
            roles[i] = HogMemberRole::Level;
        } else if (NamedBy(mission.secretLevels, member.name)) {
            roles[i] = HogMemberRole::SecretLevel;
        } else if (IsBriefingText(member.name)) {
            roles[i] = HogMemberRole::Briefing;
            const auto data = archive.subspan(member.dataOffset, member.size);
            briefings += EndsWithoutCase(member.name, ".txb")
                             ? DecodeBriefingText(data)
                             : std::string(data.begin(), data.end());
            // Keeps the last word of one text from joining the first of the next, which would hide
            // a name at either edge from Names.
            briefings += '\n';
        }
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Only members still marked Other are looked up, so a level named in a briefing stays a
        // level.
        if (roles[i] == HogMemberRole::Other && Names(briefings, members[i].name)) {
            roles[i] = HogMemberRole::Briefing;
        }
    }
    return roles;
}

} // namespace quorvel::formats
