// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the Sound Manager sends a sound to be heard. Playing is synchronous: Play returns when the
// sound has ended, or at once when there is nothing to play it on. Failures are not reported.

#include <cstdint>
#include <span>

namespace quorvel {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // `wavImage` is a whole WAV file in memory (a RIFF header, a PCM format chunk, the data).
    virtual void Play(std::span<const std::uint8_t> wavImage) = 0;
};

} // namespace quorvel
