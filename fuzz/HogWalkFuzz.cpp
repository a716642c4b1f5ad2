// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/hog/Hog.h"
#include "formats/hog/MissionRoles.h"
#include "formats/msn/MissionContents.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace formats = quorvel::formats;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const auto walk = formats::WalkHog(input);
    std::size_t previousEnd = 3;
    for (const auto& member : walk.members) {
        // Members lie back to back inside the input.
        if (member.headerOffset != previousEnd || member.dataOffset + member.size > size ||
            member.name.size() > formats::HogNameFieldSize ||
            !formats::HogNameFieldText(member.nameField).starts_with(member.name)) {
            std::abort();
        }
        previousEnd = member.dataOffset + member.size;
    }
    // The roles of a whole archive's members, with the input's head read as a mission file too:
    // every briefing text in it is decoded and searched.
    const auto members = formats::ReadHogMembers(input);
    if (members) {
        const auto mission =
            formats::ReadMissionContents(input.first(std::min<std::size_t>(size, 256)));
        if (formats::MissionRoles(*members, input, mission).size() != members->size()) {
            std::abort();
        }
    }
    return 0;
}
