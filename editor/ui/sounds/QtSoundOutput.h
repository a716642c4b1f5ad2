// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound output on Qt Multimedia: plays a WAV image's PCM samples on the default audio output
// and returns when they have been heard. Meanwhile the event loop runs without user input, so the
// windows keep painting but take no commands. Without an audio output, or for an image it cannot
// play, it returns at once and says nothing.

#include "editor/core/sounds/SoundOutput.h"

namespace quorvel {

class QtSoundOutput : public SoundOutput {
public:
    void Play(std::span<const std::uint8_t> wavImage) override;
};

} // namespace quorvel
