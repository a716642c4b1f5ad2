// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's samples from the first channel of a sound at any rate: 8-bit unsigned at 11,025 per
// second (or at the target rate of a sound file that holds another, the later game's 22,050). A
// sound already at that rate keeps its samples exactly (each one's high byte with the sign bit
// inverted); any other rate is converted by the resampling library with a low-pass filter below the
// new Nyquist frequency, so that tones above 5,512 Hz are removed rather than folded back as
// aliases.

#include "formats/InputFault.h"
#include "formats/wav/SoundWav.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

// The highest sample rate a sound file may have: eight times 96,000, the highest of real
// recordings. Above it a file is refused before any sample is decoded, so that a patched rate
// cannot make the conversion decode gigabytes for a few output samples.
inline constexpr std::int32_t MaxSoundFileRate = 768000;

// The most samples an import makes at `targetRate`: 64,000 at 11,025, as many seconds at any
// other rate.
std::size_t MaxSamplesAt(std::int32_t targetRate);

// N, the length of the game's sound: frames x (targetRate / rate), rounded half to even, at most
// MaxSamplesAt(targetRate).
std::size_t GameSampleCount(std::int64_t frames, std::int32_t rate,
                            std::int32_t targetRate = GameSampleRate);

// The frames at `rate` that the first `count` output samples are made from, the filter's reach
// beyond the last of them included.
std::int64_t SourceFramesFor(std::size_t count, std::int32_t rate,
                             std::int32_t targetRate = GameSampleRate);

// The refusal of a sound the resampling library cannot convert (it cannot be loaded, say).
std::string UnresampledSoundText(const std::string& reason);

// `count` samples from `firstChannel` (full scale -1 to 1) at `rate` (1 to MaxSoundFileRate); past
// the end of the source they are silent. Or UnresampledSoundText's fault.
Parsed<std::vector<std::uint8_t>> GameSamples(std::span<const double> firstChannel,
                                              std::int32_t rate, std::size_t count,
                                              std::int32_t targetRate = GameSampleRate);

} // namespace quorvel
