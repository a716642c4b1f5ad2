// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Converts a WAV file that passed IsPCMWave into the samples of a game sound: 8-bit unsigned mono
// at 11,025 per second, at most 64,000 of them.
//
// The format chunk must come first (extra format bytes are skipped); behind it comes the "data"
// chunk or one other chunk and then the data chunk, whose identifier is not compared. The output
// has N = frames x (11025 / rate) samples, rounded half to even and capped at 64,000, made by
// GameSamples from the first channel, a 16-bit sample (block alignment = 2 x channels) kept at
// full precision for the resampling; at 11,025 the samples are kept exactly (8-bit mono is
// copied, a 16-bit sample gives its high byte with the sign bit inverted). The data is taken in
// windows of 64,000 bytes, and no further than the output needs: a data size beyond the end of
// the file fails only when the samples the output takes are missing.

#include "formats/InputFault.h"
#include "formats/wav/SoundWav.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace quorvel {

inline constexpr std::int32_t MaxImportedSamples = 64000;
inline constexpr std::uint8_t SilentSample = 0x80;

inline constexpr const char* ZeroBlockAlignText =
    "This WAV file has a block alignment of 0 and cannot be imported.";
inline constexpr const char* BadSampleRateText =
    "This WAV file has an invalid sample rate and cannot be imported.";
inline constexpr const char* NegativeDataSizeText =
    "This WAV file has an invalid data size and cannot be imported.";

// What a converted sound was made from: its length at its own rate and its channels, of which
// only the first is used. The caller tells the user what the conversion left out.
struct SoundSource {
    std::int64_t frames = 0;
    std::int32_t rate = 0;
    std::int32_t channels = 0;
};

struct ConvertedSound {
    std::vector<std::uint8_t> samples;
    SoundSource source;
};

// The samples of a conversion, or its fault.
inline Parsed<std::vector<std::uint8_t>> SamplesOf(Parsed<ConvertedSound> converted) {
    if (const InputFault* fault = converted.Fault()) {
        return *fault;
    }
    return std::move(converted->samples);
}

// The samples, or one of the three faults above (a block alignment of 0, a sample rate of 0 or
// below or above MaxSoundFileRate, a data size below 0), or GameSamples's. A file that ends before
// the header or the data it needs throws DataError "Read beyond end of file". At `targetRate`
// (the later game's 22,050 sound file) in place of 11,025, the same rules at that rate.
Parsed<std::vector<std::uint8_t>> ConvertWave(std::span<const std::uint8_t> file,
                                              std::int32_t targetRate = GameSampleRate);
// The same, with the file's length (its data size in frames) and channels.
Parsed<ConvertedSound> ConvertWaveWithSource(std::span<const std::uint8_t> file,
                                             std::int32_t targetRate = GameSampleRate);

} // namespace quorvel
