// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/wav/SoundImport.h"

#include "formats/wav/WavCheck.h"
#include "formats/wav/WavImport.h"
#include "testkit/FaultTexts.h"
#include "testkit/SoundFileFixtures.h"
#include "testkit/WavFixtures.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <gtest/gtest.h>
#include <sndfile.h>

namespace quorvel {
namespace {

using testing::Chunk;
using testing::Pattern;
using testing::WavFile;

using Bytes = std::vector<std::uint8_t>;

// Builds small sound files in memory and checks which unsigned 8-bit samples ConvertSoundFile
// makes of them, and which files IsPCMWave lets through. Byte builders such as LittleEndian,
// Floats and Extensible fill a WavFile fixture, whose bytes Convert passes on, splitting the
// result into samples and fault texts so that a test can compare both. For 8-bit and 16-bit PCM
// the expected result comes from ConvertWave itself, so the two conversions are held to the same
// answer. Wider PCM, float, AIFF and FLAC are compared with values worked out by hand.
struct Converted {
    std::optional<Bytes> samples;
    std::vector<std::string> messages;
};

Converted Convert(const Bytes& file) {
    const Parsed<Bytes> parsed = ConvertSoundFile(file);
    return {testing::ValueOf(parsed), testing::FaultTexts(parsed)};
}

// `bytes` little-endian bytes of each value.
template <typename T> Bytes LittleEndian(const std::vector<T>& values, std::size_t bytes) {
    Bytes out;
    for (const T value : values) {
        // The cast extends the sign, and only the low bytes are then written, so negative values
        // come out in two's complement at any width: -0x800000 in 3 bytes gives 00 00 80.
        const auto bits = static_cast<std::uint64_t>(value);
        for (std::size_t i = 0; i < bytes; ++i) {
            out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
    }
    return out;
}

Bytes Floats(const std::vector<float>& values) {
    std::vector<std::uint32_t> bits;
    for (const float v : values) {
        // The bit pattern is kept, not the number: 0.5f is stored as 0x3F000000, while a numeric
        // conversion to an integer would make it 0.
        bits.push_back(std::bit_cast<std::uint32_t>(v));
    }
    return LittleEndian(bits, 4);
}

Bytes Doubles(const std::vector<double>& values) {
    std::vector<std::uint64_t> bits;
    for (const double v : values) {
        bits.push_back(std::bit_cast<std::uint64_t>(v));
    }
    return LittleEndian(bits, 8);
}

// The extension of a WAVE_FORMAT_EXTENSIBLE format chunk: valid bits, channel mask and the
// sub-format GUID of PCM (1) or IEEE float (3).
Bytes Extensible(std::uint16_t validBits, std::uint8_t subFormat) {
    // The extension's own size comes first, as a little-endian word: 2 bytes of valid bits, 4 of
    // channel mask and 16 of GUID make 22.
    Bytes extra{22, 0};
    testing::AppendU16(extra, validBits);
    testing::AppendU32(extra, 0x4); // front centre
    const Bytes guid{subFormat, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    extra.insert(extra.end(), guid.begin(), guid.end());
    return extra;
}

// Zero, the largest and the smallest 24-bit value, one whose three bytes all differ, and -1. A
// wrong byte order shows in 0x123456, which must give 0x12 with the top bit flipped, 0x92.
const std::vector<std::int32_t> Values24{0, 0x7FFFFF, -0x800000, 0x123456, -1};
const Bytes HighBytes{0x80, 0xFF, 0x00, 0x92, 0x7F}; // the high bytes, the sign bit inverted

TEST(ConvertSoundFile, WidePcmFloatAndExtensibleTakeTheHighByteOfTheFirstChannel) {
    // Each 24-bit value moves up by one byte, so the high byte stays the same and HighBytes serves
    // here too. The right channel's high byte is 0xFE, which would give 0x7E, a value HighBytes
    // does not contain, so reading the wrong channel fails.
    std::vector<std::int32_t> stereo32;
    for (const std::int32_t v : Values24) {
        stereo32.push_back(v * 256 + 0x5A); // left, with low bits that must not show
        stereo32.push_back(-0x1234567);     // right
    }
    // Full scale is 1.0 and silence lies at 0x80: 0.5 gives 128 + 64 = 0xC0. 1.0 would give 256,
    // one more than a byte holds, so it must end at 0xFF and not wrap to 0.
    const std::vector<float> floats{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -3.0f};
    const Bytes floatSamples{0x80, 0xC0, 0x40, 0xFF,
                             0x00, 0xFF, 0x00}; // beyond full scale: clipped
    const std::pair<WavFile, Bytes> cases[] = {
        {WavFile{.blockAlign = 3, .bits = 24, .data = LittleEndian(Values24, 3)}, HighBytes},
        {WavFile{.channels = 2, .blockAlign = 8, .bits = 32, .data = LittleEndian(stereo32, 4)},
         HighBytes},
        {WavFile{.formatTag = 3, .blockAlign = 4, .bits = 32, .data = Floats(floats)},
         floatSamples},
        {WavFile{.formatTag = 3,
                 .blockAlign = 8,
                 .bits = 64,
                 .data = Doubles({0.0, 0.5, -0.5, 1.0, -1.0, 2.0, -3.0})},
         floatSamples},
        {WavFile{.formatTag = 0xFFFE,
                 .blockAlign = 3,
                 .bits = 24,
                 .extraFormat = Extensible(24, 1),
                 .data = LittleEndian(Values24, 3)},
         HighBytes},
        {WavFile{.formatTag = 0xFFFE,
                 .blockAlign = 4,
                 .bits = 32,
                 .extraFormat = Extensible(32, 3),
                 .data = Floats(floats)},
         floatSamples},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Converted converted = Convert(cases[i].first.Bytes());
        EXPECT_TRUE(converted.messages.empty()) << i;
        EXPECT_EQ(converted.samples, cases[i].second) << i;
    }
}

TEST(ConvertSoundFile, TheLibraryPathKeepsTheLengthAndPositionRule) {
    // 16-bit stereo at 44,100 behind "fact" and "LIST": the samples ConvertWave gives for the same
    // data without the chunks, here across more than one window and the 64,000-sample cap.
    std::vector<std::int16_t> frames;
    // The left channel climbs in steps of 128 and wraps into the negative half from i % 509 = 256
    // on, so a sample taken from the wrong position is likely to differ. The right channel is
    // constant, and any share of it in the result would show.
    for (std::size_t i = 0; i < 300000; ++i) {
        frames.push_back(static_cast<std::int16_t>((i % 509) * 128));
        frames.push_back(static_cast<std::int16_t>(-7000));
    }
    const WavFile plain{
        .channels = 2, .rate = 44100, .blockAlign = 4, .bits = 16, .data = LittleEndian(frames, 2)};
    WavFile chunked = plain;
    chunked.chunkBeforeData = "fact";
    // The frame count, little-endian: 0x000493E0 is 300,000, in agreement with the data.
    chunked.chunkBody = {0xE0, 0x93, 0x04, 0};
    chunked.moreChunks = {
        Chunk{"LIST", Bytes{'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 1, 0, 0, 0, 'x'}}};
    const std::optional<Bytes> expected = testing::ValueOf(ConvertWave(plain.Bytes()));
    ASSERT_TRUE(expected);
    // 300,000 frames x 11,025 / 44,100 make 75,000 samples, which the cap cuts to 64,000. Without
    // this check the comparison below could pass on a result that never reached the cap.
    ASSERT_EQ(expected->size(), 64000u);
    const Converted converted = Convert(chunked.Bytes());
    EXPECT_TRUE(converted.messages.empty());
    EXPECT_EQ(converted.samples, expected);

    // 24-bit at 22,050: 5 frames make 2.5 samples, rounded half to even.
    EXPECT_EQ(
        Convert(
            WavFile{.rate = 22050, .blockAlign = 3, .bits = 24, .data = LittleEndian(Values24, 3)}
                .Bytes())
            .samples->size(),
        2u);
}

TEST(ConvertSoundFile, EightAndSixteenBitPcmGiveTodaysResults) {
    std::vector<std::int16_t> wide;
    // Steps of 163 run through nearly the whole 16-bit range. The last two values pass 32,767 and
    // wrap: 399 x 163 - 32,000 = 33,037 becomes -32,499.
    for (std::int16_t i = 0; i < 400; ++i) {
        wide.push_back(static_cast<std::int16_t>(i * 163 - 32000));
    }
    const WavFile cases[] = {
        WavFile{.data = Pattern(10000)},
        WavFile{.rate = 8000, .data = Pattern(999)},
        WavFile{.channels = 2, .rate = 22050, .blockAlign = 2, .data = Pattern(1000)},
        WavFile{.rate = 44100, .blockAlign = 2, .bits = 16, .data = LittleEndian(wide, 2)},
        WavFile{.chunkBeforeData = "fact", .chunkBody = {1, 2, 3, 4}, .data = Pattern(100)},
        WavFile{.extraFormat = {0, 0}, .data = Pattern(100), .chunksAfterData = {{"LIST", {1}}}},
        // Refused as before, with the same messages.
        WavFile{.blockAlign = 0, .data = Pattern(4)},
        WavFile{.rate = -8000, .data = Pattern(4)},
        WavFile{.dataSize = -1, .data = Pattern(4)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The reference is computed on each run, so a change to ConvertWave's rounding or
        // resampling must hold for ConvertSoundFile as well. For a refused file both sides hold no
        // samples, and the messages alone tell whether the reason is the same.
        const Parsed<Bytes> todaysAnswer = ConvertWave(cases[i].Bytes());
        const std::optional<Bytes> todays = testing::ValueOf(todaysAnswer);
        const std::vector<std::string> todaysMessages = testing::FaultTexts(todaysAnswer);
        const Converted converted = Convert(cases[i].Bytes());
        EXPECT_EQ(converted.samples, todays) << i;
        EXPECT_EQ(converted.messages, todaysMessages) << i;
    }
}

TEST(ConvertSoundFile, AiffIsReadThroughTheLibrary) {
    // Two channels, interleaved: 99 is the right one in each frame. Its high byte is 0 and would
    // come out as 0x80, so the expected bytes hold only if the left channel is picked.
    const Bytes aiff = testing::Aiff16(2, {0, 99, -1, 99, 32767, 99, -32768, 99, 0x1234, 99});
    EXPECT_TRUE(IsPCMWave(aiff));
    const Converted converted = Convert(aiff);
    EXPECT_TRUE(converted.messages.empty());
    EXPECT_EQ(converted.samples, (Bytes{0x80, 0x7F, 0xFF, 0x00, 0x92}));
}

TEST(ConvertSoundFile, FlacIsReadThroughTheLibrary) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 3000; ++i) {
        // Multiples of 256 from -25,600 to 25,344 leave the low byte 0, so the expected sample is
        // exact: the high byte is i % 200 - 100, and flipping the sign bit adds 0x80. For i = 0
        // that is 28, for i = 199 it is 227.
        samples.push_back(static_cast<std::int16_t>((i % 200) * 256 - 25600));
    }
    const Bytes flac = testing::EncodedSound(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 11025, samples);
    ASSERT_TRUE(std::equal(flac.begin(), flac.begin() + 4, "fLaC"));
    EXPECT_TRUE(IsPCMWave(flac));
    const Converted converted = Convert(flac);
    EXPECT_TRUE(converted.messages.empty());
    ASSERT_TRUE(converted.samples);
    ASSERT_EQ(converted.samples->size(), 3000u);
    for (std::size_t i = 0; i < 3000; ++i) {
        ASSERT_EQ((*converted.samples)[i], (i % 200) + 0x80 - 100) << i;
    }
}

TEST(ConvertSoundFile, AFileTheLibraryCannotReadIsRefusedWithItsReason) {
    // 24-bit, but the data chunk is missing.
    Bytes file = WavFile{.blockAlign = 3, .bits = 24, .data = Pattern(30)}.Bytes();
    // Byte 36 is where the data chunk's id stands: 12 bytes of RIFF header, 8 of chunk header and
    // 16 of format. Its size and body stay, so the chunk can still be stepped over.
    std::memcpy(file.data() + 36, "junk", 4);
    const Converted converted = Convert(file);
    EXPECT_FALSE(converted.samples);
    ASSERT_EQ(converted.messages.size(), 1u);
    EXPECT_TRUE(converted.messages[0].starts_with("This sound file cannot be read ("));
    EXPECT_TRUE(converted.messages[0].ends_with(") and cannot be imported."));
    // The fixed text before and after the reason is 32 + 25 = 57 characters long, so an empty
    // reason fails here and one of four characters or more passes.
    EXPECT_GT(converted.messages[0].size(), 60u) << "the library's reason is missing";
}

TEST(IsPCMWave, LetsThroughWhatTheLibraryReads) {
    testing::FaultRecorder recorder;
    // One recorder serves all the checks below, so the messages add up and each expectation also
    // covers the calls before it.
    std::vector<std::string>& messages = recorder.messages;
    const auto check = [&](const Bytes& file) {
        return static_cast<bool>(recorder.Record(IsPCMWave(file)));
    };
    const Bytes floatWave =
        WavFile{.formatTag = 3, .blockAlign = 4, .bits = 32, .data = Floats({0.5f})}.Bytes();
    EXPECT_TRUE(check(floatWave));
    EXPECT_TRUE(check(WavFile{.formatTag = 0xFFFE,
                              .blockAlign = 3,
                              .bits = 24,
                              .extraFormat = Extensible(24, 1),
                              .data = LittleEndian(Values24, 3)}
                          .Bytes()));
    EXPECT_TRUE(messages.empty());
    // An unknown format tag keeps its message; a file that is no sound file at all stays silent.
    EXPECT_FALSE(check(WavFile{.formatTag = 0x1234, .data = Pattern(8)}.Bytes()));
    EXPECT_EQ(messages, std::vector<std::string>{NotPCMWaveText});
    EXPECT_FALSE(check(Pattern(200)));
    // The count is still the one from the unknown format tag, which shows that the last refusal
    // added no text.
    EXPECT_EQ(messages.size(), 1u);
}

} // namespace
} // namespace quorvel
