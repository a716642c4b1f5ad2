// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a loaded resource set reads for its entries, for the tests that compare files and sets.

#include "editor/core/BodyAccess.h"

#include <cstdint>
#include <vector>

namespace quorvel::testing {

// Every body as the set reads it, bitmaps then sounds.
inline std::vector<std::vector<std::uint8_t>> SetBodies(const ResourceSet& set) {
    std::vector<std::vector<std::uint8_t>> bodies;
    for (const TTexture& texture : set.TextureList) {
        bodies.push_back(TextureBody(set.PigFile(), set.DataAreaStart, texture));
    }
    for (const TSound& sound : set.SoundList) {
        bodies.push_back(SoundBody(set.PigFile(), set.DataAreaStart, sound));
    }
    return bodies;
}

} // namespace quorvel::testing
