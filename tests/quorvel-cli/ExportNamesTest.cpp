#include "quorvel-cli/ExportNames.h"

#include <gtest/gtest.h>

namespace quorvel::cli {
namespace {

ResourceSet SetOf(const std::vector<std::pair<std::string, std::uint8_t>>& bitmaps,
                  const std::vector<std::string>& sounds) {
    ResourceSet set;
    for (const auto& [name, frame] : bitmaps) {
        BitmapHeader header;
        header.Name = NameFieldOf(name);
        header.Frame = frame;
        set.TextureList.push_back(TTexture::CreateFromPIG(header.Encode()));
    }
    for (const std::string& name : sounds) {
        SoundHeader header;
        header.Name = NameFieldOf(name);
        set.SoundList.push_back(TSound::CreateFromPIG(header.Encode()));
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
                                  {"door", "door", "x\x7f"});
    EXPECT_EQ(
        ExportFileNames(set),
        (std::vector<std::string>{"door.bmp", "anim#1.bmp", "anim#2.bmp", "DOOR~2.bmp",
                                  "door~3.bmp", "_.._etc.bmp", "_.hidden.bmp", "_.bmp", "a_b_c.bmp",
                                  "anim_1.bmp", "door.wav", "door~2.wav", "x_.wav"}));
}

} // namespace
} // namespace quorvel::cli
