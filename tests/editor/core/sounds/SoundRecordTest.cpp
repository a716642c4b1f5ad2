// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/sounds/SoundRecord.h"

#include "common/BinaryFile.h"
#include "common/ImportFile.h"
#include "editor/core/BodyAccess.h"
#include "editor/core/SavePIG.h"
#include "formats/wav/WavCheck.h"
#include "formats/wav/WavImport.h"
#include "testkit/RealPigs.h"
#include "testkit/TempDir.h"
#include "testkit/WavFixtures.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::Pattern;
using testing::WavFile;

TEST(ReadImportFile, ThePickedWaveIsConvertedAndReplacesTheSound) {
    const quorvel::testing::TempDir dir;
    const std::string path = dir.File("convert_wave.wav");
    {
        // The inner block ends the life of the file object before the path is opened again for
        // reading.
        BinaryFile file = BinaryFile::CreateNew(path, 0600);
        // Seven samples at 22050 become four at 11025: 3.5 is rounded up, so the odd last sample
        // still counts.
        file.Write(WavFile{.rate = 22050, .data = Pattern(7)}.Bytes());
    }
    EXPECT_TRUE(IsPCMWave(ReadImportFile(path)));
    Parsed<std::vector<std::uint8_t>> samples = ConvertWave(ReadImportFile(path));
    std::remove(path.c_str());
    ASSERT_TRUE(samples);
    EXPECT_EQ(samples->size(), 4u);

    TSound sound;
    // Stale values that differ from the expected ones, so the checks below show that ReplaceSound
    // overwrites the offset, both lengths and the earlier replacement.
    sound.Header.Offset = 99;
    sound.Header.Length = 5000;
    sound.Header.DataLength = 4000;
    sound.ReplacementData = std::vector<std::uint8_t>(5000);
    ReplaceSound(sound, std::move(*samples));
    EXPECT_EQ(sound.Header.Offset, 0);
    EXPECT_EQ(sound.Header.Length, 4);
    EXPECT_EQ(sound.Header.DataLength, 4);
    ASSERT_TRUE(sound.ReplacementData);
    EXPECT_EQ(sound.ReplacementData->size(), 4u);
}

TEST(ReplaceSound, APackedSoundBecomesPlainAndTheOthersStayPacked) {
    testing::TempDir dir;
    testing::WriteFile(dir.File("free.pig"), testing::FreeVersionPig().Build());
    ResourceSet set;
    ASSERT_TRUE(LoadPIG(set, dir.File("free.pig")));
    ASSERT_TRUE(set.SoundList[0].Packed());

    // The first sound gets 300 plain samples, while the second is left as it was loaded.
    ReplaceSound(set.SoundList[0], testing::Pattern(300));
    EXPECT_FALSE(set.SoundList[0].Packed());
    SavePIG(set, dir.File("out.pig"), nullptr);

    // Loading the saved file into a fresh set checks what was written, not what the first set
    // still holds in memory.
    ResourceSet saved;
    ASSERT_TRUE(LoadPIG(saved, dir.File("out.pig")));
    EXPECT_EQ(saved.SoundList[0].Header.Length, 300);
    EXPECT_EQ(saved.SoundList[0].Header.DataLength, 300);
    EXPECT_FALSE(saved.SoundList[0].Packed());
    EXPECT_TRUE(saved.SoundList[1].Packed());
    // The bodies are read through the saved offsets. The second must still be found with its
    // packed bytes unchanged, although the body before it has been replaced.
    BinaryFile file = BinaryFile::OpenRead(dir.File("out.pig"));
    EXPECT_EQ(SoundBody(file, saved.DataAreaStart, saved.SoundList[0]), testing::Pattern(300));
    EXPECT_EQ(SoundBody(file, saved.DataAreaStart, saved.SoundList[1]),
              testing::PatternBody(1000, 4));
}

} // namespace
} // namespace quorvel
