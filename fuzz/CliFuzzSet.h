// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resource set that the command-line companion's fuzz target resolves names and manifest
// rows in: an animation and a single picture whose names differ only in case, a name that looks
// like an escape (its backslash prints as \x5C), and a sound of the animation's name.

#include "editor/core/ResourceSet.h"

namespace fuzzing {

inline quorvel::ResourceSet CliFuzzSet() {
    quorvel::ResourceSet set;
    const char* names[] = {"door", "door", "DOOR", "a\\x01"};
    const std::uint8_t frames[] = {64, 65, 0, 0};
    for (int i = 0; i < 4; ++i) {
        quorvel::BitmapHeader header;
        header.Name = quorvel::NameFieldOf(names[i]);
        header.Frame = frames[i];
        set.TextureList.push_back(quorvel::TTexture::CreateFromPIG(header));
    }
    quorvel::SoundHeader sound;
    sound.Name = quorvel::NameFieldOf("door");
    set.SoundList.push_back(quorvel::TSound::CreateFromPIG(sound));
    return set;
}

} // namespace fuzzing
