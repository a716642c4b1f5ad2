// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/ExportNames.h"

#include <gtest/gtest.h>

namespace quorvel::cli {
namespace {

// Builds resource sets in memory and checks the file names an export gives their bitmaps and
// sounds. SetOf turns plain names into list entries, and ExportFiles must return the exported
// ones, bitmaps before sounds, each with its position in its own list and a name fit for a file.
struct SoundSpec {
    std::string name;
    bool packed = false;
};

ResourceSet SetOf(const std::vector<std::pair<std::string, std::uint8_t>>& bitmaps,
                  const std::vector<SoundSpec>& sounds) {
    ResourceSet set;
    for (const auto& [name, frame] : bitmaps) {
        BitmapHeader header;
        header.Name = NameFieldOf(name);
        header.Frame = frame;
        set.TextureList.push_back(TTexture::CreateFromPIG(header));
    }
    for (const auto& [name, packed] : sounds) {
        SoundHeader header;
        header.Name = NameFieldOf(name);
        header.Length = 9;
        // Fewer stored bytes than the length of 9 make the sound a packed one; equal numbers make
        // it plain.
        header.DataLength = packed ? 5 : 9;
        set.SoundList.push_back(TSound::CreateFromPIG(header));
    }
    return set;
}

TEST(ExportNames, NamesAreSafeAndUniqueWithoutRegardToCase) {
    const ResourceSet set = SetOf({{"door", 0},
                                   {"anim", 64},
                                   {"anim", 65},
                                   {"DOOR", 0},
                                   {"door", 0},
                                   {"../etc", 0},
                                   {".hidden", 0},
                                   {"", 0},
                                   {"a b/c", 0},
                                   {"anim#1", 0}},
                                  {{"door", true}, {"door"}, {"door"}, {"x\x7f"}});
    // Frames 64 and 65 become #1 and #2, so a # in the name itself turns into _ and cannot take a
    // frame's name. Repeats count without regard to case: door, DOOR~2, door~3.
    const std::vector<std::string> bitmapNames = {
        "door.bmp",    "anim#1.bmp",   "anim#2.bmp", "DOOR~2.bmp", "door~3.bmp",
        "_.._etc.bmp", "_.hidden.bmp", "_.bmp",      "a_b_c.bmp",  "anim_1.bmp"};
    std::vector<ExportFile> expected;
    for (std::size_t i = 0; i < bitmapNames.size(); ++i) {
        expected.push_back({{EntryKind::Bitmap, i}, bitmapNames[i]});
    }
    // The packed sound is not exported and takes no name from the plain one after it.
    expected.push_back({{EntryKind::Sound, 1}, "door.wav"});
    expected.push_back({{EntryKind::Sound, 2}, "door~2.wav"});
    expected.push_back({{EntryKind::Sound, 3}, "x_.wav"});
    EXPECT_EQ(ExportFiles(set), expected);
}

} // namespace
} // namespace quorvel::cli
