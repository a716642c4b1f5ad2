// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds the later game's sound tables byte by byte for the tests: the sound files ("DSND") and
// the sound area of its data file. Each sound's header from its fields, the bodies back to back
// unless a sound has an offset or a length of its own.

#include "testkit/AppendBytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::testing {

struct DsndSound {
    std::string name; // up to 8 characters
    std::vector<std::uint8_t> body;
    std::optional<std::int32_t> offset = {}; // else packed
    std::optional<std::int32_t> length = {}; // sample count and data length, else the body's size
};

// The count, the 20-byte headers, the bodies.
inline void AppendSoundTable(std::vector<std::uint8_t>& out, const std::vector<DsndSound>& sounds) {
    AppendI32(out, static_cast<std::int32_t>(sounds.size()));
    std::int32_t packed = 0;
    for (const DsndSound& sound : sounds) {
        std::string name = sound.name;
        name.resize(8, '\0');
        out.insert(out.end(), name.begin(), name.end());
        const auto size = static_cast<std::int32_t>(sound.body.size());
        AppendI32(out, sound.length.value_or(size));
        AppendI32(out, sound.length.value_or(size));
        AppendI32(out, sound.offset.value_or(packed));
        packed += size;
    }
    for (const DsndSound& sound : sounds) {
        out.insert(out.end(), sound.body.begin(), sound.body.end());
    }
}

// A sound file: "DSND", the version, the sound table.
inline std::vector<std::uint8_t> SoundFileBytes(const std::vector<DsndSound>& sounds,
                                                std::int32_t version = 1) {
    std::vector<std::uint8_t> out;
    AppendTag(out, "DSND");
    AppendI32(out, version);
    AppendSoundTable(out, sounds);
    return out;
}

} // namespace quorvel::testing
