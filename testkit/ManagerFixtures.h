// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builders for the Image Manager tests: a description table and texture records.

#include "editor/core/ProgramData.h"
#include "editor/core/ResourceSet.h"

#include <string>
#include <vector>

namespace quorvel::testing {

// One whole-name record of the bitmap description table.
struct BitmapDescription {
    std::string name;
    char category;
    std::string text;
};

// Record 0 ("?", "Unknown bitmap"), eight prefix records that no test name starts with, then the
// whole-name records given.
inline ProgramData DescData(const std::vector<BitmapDescription>& wholeNames) {
    ProgramData data;
    data.BitmapDescs.push_back(DescriptionRecord::Make("*", '?', "Unknown bitmap"));
    for (int i = 1; i <= LastPrefixBitmapRecord; ++i) {
        data.BitmapDescs.push_back(DescriptionRecord::Make("~" + std::to_string(i), '?', "Prefix"));
    }
    for (const BitmapDescription& d : wholeNames) {
        data.BitmapDescs.push_back(DescriptionRecord::Make(d.name, d.category, d.text));
    }
    data.SoundDescs.push_back(DescriptionRecord::Make("*", '?', "Sound"));
    return data;
}

inline TTexture Texture(const std::string& name, std::uint8_t frame = 0, std::uint16_t width = 64,
                        std::uint16_t height = 64, std::uint8_t flags = 0) {
    TTexture texture;
    texture.Header.Name = NameFieldOf(name);
    texture.Header.Frame = frame;
    texture.Header.WidthByte = static_cast<std::uint8_t>(width);
    texture.Header.HeightByte = static_cast<std::uint8_t>(height);
    texture.Header.Flags = flags;
    texture.EntryName = name;
    texture.Width = width;
    texture.Height = height;
    return texture;
}

// The frames 64, 65, ... of an animation.
inline void AddAnimation(std::vector<TTexture>& textures, const std::string& name, int frames) {
    for (int i = 0; i < frames; ++i) {
        textures.push_back(Texture(name, static_cast<std::uint8_t>(FrameFirst + i), 16, 16));
    }
}

} // namespace quorvel::testing
