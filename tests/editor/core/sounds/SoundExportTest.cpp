// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/BinaryFile.h"
#include "editor/core/sounds/SoundRecord.h"
#include "editor/core/sounds/SoundRow.h"
#include "formats/wav/SoundWav.h"
#include "testkit/AppendBytes.h"
#include "testkit/TempDir.h"
#include "testkit/WavFixtures.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace quorvel {
namespace {
using testing::AppendTag;
using testing::AppendU32;

TEST(BuildSoundWAV, HeaderSamplesAndPadByte) {
    for (const std::size_t length : {0u, 1u, 6u, 11u}) {
        const std::vector<std::uint8_t> samples = testing::Pattern(length);
        const std::vector<std::uint8_t> image = BuildSoundWAV(samples);
        const std::size_t pad = length % 2;
        ASSERT_EQ(image.size(), 44 + length + pad);
        std::vector<std::uint8_t> header;
        AppendTag(header, "RIFF");
        AppendU32(header, static_cast<std::uint32_t>(length + pad + 36));
        AppendTag(header, "WAVE");
        AppendTag(header, "fmt ");
        for (const std::uint32_t v : {16u, 0x00010001u, 11025u, 11025u, 0x00080001u}) {
            AppendU32(header, v);
        }
        AppendTag(header, "data");
        AppendU32(header, static_cast<std::uint32_t>(length));
        EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.begin() + 44), header);
        EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 44, image.begin() + 44 + long(length)),
                  samples);
        if (pad) {
            EXPECT_EQ(image.back(), 0);
        }
    }
}

TEST(BuildSoundWAV, LongSoundsFromTheFileKeepAllTheirSamples) {
    const quorvel::testing::TempDir dir;
    const std::string path = dir.File("sound_export.pig");
    const std::vector<std::uint8_t> samples = testing::Pattern(200000);
    {
        BinaryFile file = BinaryFile::CreateNew(path, 0600);
        file.Write(std::vector<std::uint8_t>(30, 0xAA));
        file.Write(samples);
    }
    TSound sound;
    sound.Header.Length = 200000;
    sound.Header.Offset = 10;
    BinaryFile file = BinaryFile::OpenRead(path);
    const std::vector<std::uint8_t> image = BuildSoundWAV(file, 20, sound);
    ASSERT_EQ(image.size(), 200044u);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), image.begin() + 44));

    // A replacement plays from memory.
    sound.ReplacementData = std::vector<std::uint8_t>{1, 2, 3};
    sound.Header.Length = 3;
    const std::vector<std::uint8_t> replaced = BuildSoundWAV(file, 20, sound);
    EXPECT_EQ(std::vector<std::uint8_t>(replaced.begin() + 44, replaced.end()),
              (std::vector<std::uint8_t>{1, 2, 3, 0}));
    std::remove(path.c_str());

    const std::string wavPath = dir.File("sound_export.wav");
    SaveSoundWAV(wavPath, replaced);
    EXPECT_EQ(ReadWholeFile(wavPath, 1000), replaced);
    std::remove(wavPath.c_str());
}

TEST(SoundRowText, LengthColumnAndMarks) {
    const std::pair<std::int32_t, const char*> lengths[] = {
        {11025, "  1.00"}, {0, "  0.00"},       {120000, "10.88"},   {136049, "12.34"},
        {551, "  0.05"},   {1102500, "100.00"}, {1361047, "123.45"},
    };
    for (const auto& [length, text] : lengths) {
        EXPECT_EQ(SoundLengthText(length), text) << length;
    }
    TSound sound;
    sound.EntryName = "laser";
    sound.Header.Length = 11025;
    EXPECT_EQ(SoundRowText("Laser fire", sound), "Laser fire\t  1.00\tlaser\t");
    sound.ReplacementData = std::vector<std::uint8_t>(11025);
    EXPECT_EQ(SoundRowText("Laser fire", sound), "Laser fire\t  1.00\tlaser\tR");

    ProgramData data;
    data.SoundDescs = {DescriptionRecord::Make("", '?', "Unknown sound"),
                       DescriptionRecord::Make("laser", 'W', "Laser fire")};
    EXPECT_EQ(SoundRowText(DescriptionIndex(data), sound), "Laser fire\t  1.00\tlaser\tR");
    sound.EntryName = "zap";
    EXPECT_EQ(SoundRowText(DescriptionIndex(data), sound), "Unknown sound\t  1.00\tzap\tR");
}

} // namespace
} // namespace quorvel
