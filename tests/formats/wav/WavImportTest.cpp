// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/wav/WavImport.h"

#include "common/BinaryFile.h"
#include "common/DataError.h"
#include "common/IoError.h"
#include "formats/wav/WavCheck.h"
#include "testkit/FaultTexts.h"
#include "testkit/WavFixtures.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::Pattern;
using testing::WavFile;

// Feeds WAV files built in memory to ConvertWave and checks the samples, their number and the
// refusals, after a look at the header check IsPCMWave. Convert runs the conversion and keeps
// samples and fault texts side by side; Samples builds on it for files that must convert without a
// message. A format that cannot be converted comes back as a fault with its text, while data that
// ends too early is thrown as a DataError, so the two are tested differently.
struct Converted {
    std::optional<std::vector<std::uint8_t>> samples;
    std::vector<std::string> messages;
};

Converted Convert(const WavFile& wav) {
    const Parsed<std::vector<std::uint8_t>> parsed = ConvertWave(wav.Bytes());
    return {testing::ValueOf(parsed), testing::FaultTexts(parsed)};
}

std::vector<std::uint8_t> Samples(const WavFile& wav) {
    const Converted converted = Convert(wav);
    EXPECT_TRUE(converted.messages.empty());
    // A refusal is reported by the expectation above, which does not stop the test. The empty
    // fallback keeps the caller from reading samples that are not there.
    return converted.samples.value_or(std::vector<std::uint8_t>{});
}

// 16-bit little-endian samples.
std::vector<std::uint8_t> Wide(const std::vector<std::int16_t>& values) {
    std::vector<std::uint8_t> bytes;
    for (const std::int16_t v : values) {
        // The cast keeps the bits, so -1 is written as FF FF and -32,768 as 00 80.
        testing::AppendU16(bytes, static_cast<std::uint16_t>(v));
    }
    return bytes;
}

TEST(IsPCMWave, SilentRefusalsAndTheFormatMessage) {
    testing::FaultRecorder recorder;
    std::vector<std::string>& messages = recorder.messages;
    const auto check = [&](std::span<const std::uint8_t> file) {
        return static_cast<bool>(recorder.Record(IsPCMWave(file)));
    };
    const std::vector<std::uint8_t> good = WavFile{.data = Pattern(8)}.Bytes();
    EXPECT_TRUE(check(good));
    // The header up to the first data byte takes 12 + 24 + 8 = 44 bytes, so 43 is the longest file
    // that is too short for it.
    EXPECT_FALSE(check(std::span(good).first(43)));
    for (const std::size_t at : {0u, 8u, 12u}) {
        std::vector<std::uint8_t> wrong = good;
        // Flips the case of the second letter of "RIFF", "WAVE" and "fmt " in turn, so the ids
        // must match exactly, case included.
        wrong[at + 1] ^= 0x20;
        EXPECT_FALSE(check(wrong)) << at;
    }
    EXPECT_TRUE(messages.empty());
    // Float at the fixture's 8 bits. The tag alone does not decide: float with 32 bits a sample
    // passes the same check.
    EXPECT_FALSE(check(WavFile{.formatTag = 3, .data = Pattern(8)}.Bytes()));
    EXPECT_EQ(messages, std::vector<std::string>{"WAV files must be in standard PCM format."});
}

TEST(ConvertWave, EightBitMonoAtTheGameRateIsCopied) {
    EXPECT_EQ(Samples(WavFile{.data = Pattern(10000)}), Pattern(10000));
    // 70,000 samples are more than the 64,000 kept, and the rest is dropped from the end without a
    // message.
    const std::vector<std::uint8_t> cut = Samples(WavFile{.data = Pattern(70000)});
    const std::vector<std::uint8_t> data = Pattern(70000);
    EXPECT_EQ(cut, std::vector<std::uint8_t>(data.begin(), data.begin() + 64000));
    EXPECT_TRUE(Samples(WavFile{.data = {}}).empty());
}

TEST(ConvertWave, SixteenBitTakesTheHighByteWithTheSignInverted) {
    // 0x1234 is stored as 34 12; the high byte 0x12 with its top bit flipped is 0x92. The flip
    // turns signed samples into unsigned ones, with silence at 0x80.
    const auto mono =
        WavFile{.blockAlign = 2, .bits = 16, .data = Wide({0, -1, 32767, -32768, 0x1234})};
    EXPECT_EQ(Samples(mono), (std::vector<std::uint8_t>{0x80, 0x7F, 0xFF, 0x00, 0x92}));
}

TEST(ConvertWave, EightBitStereoTakesTheLeftByte) {
    // The right bytes are all 200 or more, so neither a mix of the channels nor a swap could give
    // 10, 11, 12.
    const auto stereo =
        WavFile{.channels = 2, .blockAlign = 2, .data = {10, 200, 11, 201, 12, 202}};
    EXPECT_EQ(Samples(stereo), (std::vector<std::uint8_t>{10, 11, 12}));
}

TEST(ConvertWave, OtherRatesGiveFramesTimesTheRateRatioSamples) {
    // N = frames x 11,025 / rate, half to even: 4.5 gives 4, 2.5 gives 2, 1.5 gives 2, 5.5125
    // gives 6. How the samples are made at another rate is the resampler's (its own tests).
    const std::pair<WavFile, std::size_t> cases[] = {
        {WavFile{.rate = 22050, .data = Pattern(9)}, 4},
        {WavFile{.rate = 22050, .data = Pattern(5)}, 2},
        {WavFile{.rate = 22050, .data = Pattern(3)}, 2},
        {WavFile{.channels = 2, .rate = 44100, .blockAlign = 4, .bits = 16, .data = Pattern(64)},
         4},
        {WavFile{.rate = 8000, .data = Pattern(8000)}, 11025},
        {WavFile{.rate = 8000, .data = {10, 11, 12, 13}}, 6},
        {WavFile{.rate = 1, .data = {10, 11, 12, 13, 14, 15, 16}}, 64000},
    };
    // The count is in frames, not bytes: the 64 bytes of 16-bit stereo are 16 frames and give 4
    // samples. At rate 1, 7 frames would make 77,175 samples, and the cap holds that at 64,000.
    for (const auto& [wav, count] : cases) {
        EXPECT_EQ(Samples(wav).size(), count) << wav.rate;
    }
}

// The later game's 22,050 sound file: a WAV at that rate is copied, as many seconds as at 11,025
// (128,000 samples) are kept, and another rate gives frames x 22,050 / rate samples.
TEST(ConvertWave, AtTheTargetRateOfTheLaterGamesSoundFile) {
    const auto at22050 = [](const WavFile& wav) {
        const Parsed<std::vector<std::uint8_t>> samples = ConvertWave(wav.Bytes(), 22050);
        // A refusal turns into an empty vector, which fails the expectations below, as none of
        // them expects zero samples.
        return samples ? *samples : std::vector<std::uint8_t>{};
    };
    EXPECT_EQ(at22050(WavFile{.rate = 22050, .data = Pattern(1000)}), Pattern(1000));
    EXPECT_EQ(at22050(WavFile{.rate = 22050, .data = Pattern(130000)}).size(), 128000u);
    EXPECT_EQ(at22050(WavFile{.rate = 11025, .data = Pattern(9)}).size(), 18u);
    // 9 x 22,050 / 44,100 is 4.5, rounded half to even as at the lower target rate.
    EXPECT_EQ(at22050(WavFile{.rate = 44100, .data = Pattern(9)}).size(), 4u);
}

TEST(ConvertWave, ExtraFormatBytesAndOneChunkBeforeTheData) {
    const std::vector<std::uint8_t> data = Pattern(100);
    EXPECT_EQ(Samples(WavFile{.chunkBeforeData = "fact", .chunkBody = {1, 2, 3, 4}, .data = data}),
              data);
    EXPECT_EQ(Samples(WavFile{.extraFormat = {0, 0}, .data = data}), data);
    // Only one chunk is skipped: behind it, a "junk" chunk is taken for the data chunk.
    std::vector<std::uint8_t> bytes = WavFile{.chunkBeforeData = "LIST", .data = {1, 2}}.Bytes();
    // The file ends with the data chunk: 4 bytes of id, 4 of size and 2 of samples, so its id
    // starts 10 bytes before the end.
    std::copy_n("junk", 4, bytes.end() - 10);
    for (const std::uint8_t b :
         std::vector<std::uint8_t>{'d', 'a', 't', 'a', 3, 0, 0, 0, 5, 6, 7}) {
        bytes.push_back(b);
    }
    const auto misread = ConvertWave(bytes);
    ASSERT_TRUE(misread);
    // The samples are the body of the "junk" chunk; the 5, 6, 7 of the real data chunk behind it
    // are not reached.
    EXPECT_EQ(*misread, (std::vector<std::uint8_t>{1, 2}));
}

TEST(ConvertWave, RefusesFormatsItCannotConvert) {
    // The rates lie on both sides of the accepted range: 0 and a negative one below it, and
    // 768,001, one more than the highest rate, above it.
    const std::pair<WavFile, const char*> cases[] = {
        {WavFile{.blockAlign = 0, .data = Pattern(4)},
         "This WAV file has a block alignment of 0 and cannot be imported."},
        {WavFile{.rate = 0, .data = Pattern(4)},
         "This WAV file has an invalid sample rate and cannot be imported."},
        {WavFile{.rate = -8000, .data = Pattern(4)},
         "This WAV file has an invalid sample rate and cannot be imported."},
        {WavFile{.rate = 768001, .data = Pattern(4)},
         "This WAV file has an invalid sample rate and cannot be imported."},
        {WavFile{.dataSize = -1, .data = Pattern(4)},
         "This WAV file has an invalid data size and cannot be imported."},
    };
    for (const auto& [wav, text] : cases) {
        const Converted converted = Convert(wav);
        EXPECT_FALSE(converted.samples);
        EXPECT_EQ(converted.messages, std::vector<std::string>{text});
    }
    // The header promises 100 bytes and 99 follow. This is no fault with a text to record but an
    // exception, so Convert would be of no use here.
    try {
        static_cast<void>(ConvertWave(WavFile{.dataSize = 100, .data = Pattern(99)}.Bytes()));
        FAIL() << "no error";
    } catch (const DataError& error) {
        EXPECT_STREQ(error.what(), "Read beyond end of file");
    }
}

} // namespace
} // namespace quorvel
