// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/wav/PlayableWave.h"

#include "formats/wav/SoundWav.h"
#include "testkit/FaultTexts.h"
#include "testkit/WavFixtures.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// The count of 11025 samples is odd, so the image carries a pad byte after them; at 11025 samples
// a second they last exactly one second.
TEST(ParsePlayableWave, TheSoundImageIs8BitMonoAt11025) {
    const std::vector<std::uint8_t> samples = testing::Pattern(11025);
    const std::vector<std::uint8_t> image = BuildSoundWAV(samples);
    const auto wave = ParsePlayableWave(image);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->channels, 1);
    EXPECT_EQ(wave->sampleRate, 11025u);
    EXPECT_EQ(wave->bitsPerSample, 8);
    // The samples point into the image, behind its 44 bytes of headers, and are not copied, so the
    // image must outlive the wave.
    EXPECT_EQ(wave->samples.data(), image.data() + 44);
    EXPECT_EQ(wave->samples.size(), 11025u); // the pad byte is no sample
    EXPECT_EQ(wave->DurationMicroseconds(), 1'000'000);
}

// A frame is two channels of 16 bits, 4 bytes. The data holds 43, so the 3 bytes left over after
// ten frames are dropped and 40 remain.
TEST(ParsePlayableWave, WalksOtherChunksAndCutsToWholeFrames) {
    testing::WavFile file;
    file.channels = 2;
    file.blockAlign = 4;
    file.bits = 16;
    file.rate = 44100;
    file.extraFormat = {0, 0};
    file.chunkBeforeData = "LIST";
    file.chunkBody = {1, 2, 3}; // odd: a pad byte follows in a proper file
    file.data = testing::Pattern(4 * 10 + 3);
    std::vector<std::uint8_t> bytes = file.Bytes();
    // Put the pad byte behind the odd chunk.
    const std::size_t chunkEnd = 12 + 8 + 18 + 8 + 3;
    // The odd chunk ends at 12 + 8 + 18 + 8 + 3 = 49. RIFF chunks start at even offsets, so
    // without this byte a walk that skips the padding would look for "data" one byte too late.
    bytes.insert(bytes.begin() + long(chunkEnd), 0);
    const auto wave = ParsePlayableWave(bytes);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->channels, 2);
    EXPECT_EQ(wave->sampleRate, 44100u);
    EXPECT_EQ(wave->bitsPerSample, 16);
    EXPECT_EQ(wave->samples.size(), 40u);
}

TEST(ParsePlayableWave, DataSizeBeyondTheImageIsCut) {
    testing::WavFile file;
    file.data = testing::Pattern(100);
    file.dataSize = 1'000'000;
    const auto wave = ParsePlayableWave(file.Bytes());
    ASSERT_TRUE(wave);
    // Only the size is looked at, because the bytes the samples point to were a temporary and are
    // gone by now.
    EXPECT_EQ(wave->samples.size(), 100u);
}

TEST(ParsePlayableWave, RefusesWhatCannotBePlayed) {
    // Each file built here is sound but for the one field the case changes, so the refusal can be
    // put down to that field.
    const auto with = [](auto change) {
        testing::WavFile file;
        file.data = testing::Pattern(10);
        change(file);
        return file.Bytes();
    };
    // No "data" chunk, or one that comes before the format.
    std::vector<std::uint8_t> noData = with([](testing::WavFile&) {});
    // The cut at 36 falls right behind the format chunk and leaves no "data" header at all.
    noData.resize(12 + 8 + 16);
    const std::vector<std::uint8_t> dataFirst = {'R', 'I', 'F', 'F', 0,   0, 0, 0, 'W', 'A', 'V',
                                                 'E', 'd', 'a', 't', 'a', 2, 0, 0, 0,   1,   2};
    // A chunk whose size runs past the end.
    const std::vector<std::uint8_t> runaway = {'R', 'I', 'F', 'F',  0,    0,    0,    0,
                                               'W', 'A', 'V', 'E',  'J',  'U',  'N',  'K',
                                               0,   0,   0,   0x7F, 0xFF, 0xFF, 0xFF, 0xFF};
    // An empty image and one of 11 bytes are both shorter than the 12-byte RIFF header. The
    // runaway chunk claims 0x7F000000 bytes with 4 behind it, and the walk has to end there
    // without reading on.
    const std::pair<std::vector<std::uint8_t>, const char*> refused[] = {
        {{}, NotRiffWaveImageText},
        {std::vector<std::uint8_t>(11, 0), NotRiffWaveImageText},
        {with([](testing::WavFile& f) { f.formatTag = 3; }), UnplayableFormatText},
        {with([](testing::WavFile& f) { f.channels = 0; }), UnplayableFormatText},
        {with([](testing::WavFile& f) { f.rate = 0; }), UnplayableFormatText},
        {with([](testing::WavFile& f) { f.bits = 24; }), UnplayableFormatText},
        {with([](testing::WavFile& f) { f.rate = -1; }), UnplayableFormatText},
        {noData, NoSoundDataText},
        {dataFirst, NoSoundDataText},
        {runaway, NoSoundDataText},
    };
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        const Parsed<PlayableWave> wave = ParsePlayableWave(refused[i].first);
        EXPECT_FALSE(wave) << i;
        // Comparing whole lists also checks that exactly one fault is reported.
        EXPECT_EQ(testing::FaultTexts(wave), std::vector<std::string>{refused[i].second}) << i;
    }
}

} // namespace
} // namespace quorvel
