// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/wav/SoundResample.h"

#include "formats/wav/SoundImport.h"
#include "formats/wav/SoundWav.h"
#include "formats/wav/WavImport.h"
#include "testkit/WavFixtures.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>

namespace quorvel {
namespace {

using testing::WavFile;
using Bytes = std::vector<std::uint8_t>;

// A sine of `amplitude` (full scale 1) at `frequency` as 16-bit mono samples at `rate`, `seconds`
// long, little-endian.
Bytes Tone16(double frequency, double amplitude, std::int32_t rate, double seconds) {
    Bytes out;
    const auto frames = static_cast<std::size_t>(rate * seconds);
    for (std::size_t n = 0; n < frames; ++n) {
        const double value =
            amplitude * std::sin(2 * std::numbers::pi * frequency * double(n) / rate);
        testing::AppendU16(
            out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767))));
    }
    return out;
}

// The amplitude (full scale 1) of the component at `frequency` in game samples, measured over
// their middle half through a Hann window, away from the start and the end of the sound.
double Level(const Bytes& samples, double frequency) {
    const std::size_t from = samples.size() / 4;
    const std::size_t count = samples.size() / 2;
    std::complex<double> sum;
    double weights = 0;
    for (std::size_t n = 0; n < count; ++n) {
        const double window =
            0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(n) / double(count));
        const double value = (samples[from + n] - 127.5) / 128.0;
        sum += window * value *
               std::polar(1.0, -2 * std::numbers::pi * frequency * double(n) / GameSampleRate);
        weights += window;
    }
    return 2 * std::abs(sum) / weights;
}

double Decibels(double ratio) {
    return 20 * std::log10(ratio);
}

TEST(GameSamples, ATonePastTheNewNyquistFrequencyIsFilteredOutAndOneBelowItKept) {
    struct Case {
        std::int32_t rate;
        double tone;
        double expected; // the level at the tone's frequency after conversion, in dB
    };
    // Above 5,512.5 Hz a tone folds back to 11,025 - f: 8 kHz to 3,025 Hz.
    const Case cases[] = {{44100, 8000, -40}, {22050, 7000, -40}, {48000, 6000, -40},
                          {44100, 1000, 0},   {22050, 3000, 0},   {8000, 1500, 0}};
    for (const Case& c : cases) {
        const double amplitude = 0.8;
        const Bytes data = Tone16(c.tone, amplitude, c.rate, 1.0);
        const auto converted =
            ConvertWave(WavFile{.rate = c.rate, .blockAlign = 2, .bits = 16, .data = data}.Bytes());
        ASSERT_TRUE(converted) << c.rate;
        const double heard = c.tone < GameSampleRate / 2.0 ? c.tone : GameSampleRate - c.tone;
        const double level = Decibels(Level(*converted, heard) / amplitude);
        if (c.expected < 0) {
            EXPECT_LT(level, c.expected) << c.rate << " Hz, tone " << c.tone;
        } else {
            EXPECT_NEAR(level, 0.0, 1.0) << c.rate << " Hz, tone " << c.tone;
        }
    }
}

TEST(GameSamples, TheLibraryPathIsFilteredAsWell) {
    // 24-bit goes through the audio library; the same tone, the same filter.
    Bytes data;
    const Bytes tone = Tone16(8000, 0.8, 44100, 1.0);
    for (std::size_t i = 0; i < tone.size(); i += 2) {
        data.insert(data.end(), {0, tone[i], tone[i + 1]});
    }
    const auto converted =
        ConvertSoundFile(WavFile{.rate = 44100, .blockAlign = 3, .bits = 24, .data = data}.Bytes());
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->size(), 11025u);
    EXPECT_LT(Decibels(Level(*converted, 3025) / 0.8), -40);
}

TEST(GameSamples, AConstantLevelAndTheTimeLineSurviveTheConversion) {
    // A slow sine of 100 Hz at 22,050, 40,000 16-bit frames: two windows of 32,000 frames. Each
    // game sample lies where its time says, across the window's edge too.
    const std::int32_t rate = 22050;
    const Bytes data = Tone16(100, 0.8, rate, 40000.0 / rate);
    const auto converted =
        ConvertWave(WavFile{.rate = rate, .blockAlign = 2, .bits = 16, .data = data}.Bytes());
    ASSERT_TRUE(converted);
    ASSERT_EQ(converted->size(), 20000u);
    for (std::size_t i = 200; i < 19800; ++i) {
        const double expected =
            0.8 * std::sin(2 * std::numbers::pi * 100 * double(i) / GameSampleRate);
        ASSERT_NEAR(((*converted)[i] - 128) / 128.0, expected, 2.5 / 128) << i;
    }
    // 8-bit at 8,000: a constant level stays that level.
    const auto flat = ConvertWave(WavFile{.rate = 8000, .data = Bytes(4000, 0xA0)}.Bytes());
    ASSERT_TRUE(flat);
    ASSERT_EQ(flat->size(), 5512u); // 5,512.5 rounded half to even
    for (std::size_t i = 100; i + 100 < flat->size(); ++i) {
        ASSERT_NEAR((*flat)[i], 0xA0, 1) << i;
    }
}

} // namespace
} // namespace quorvel
