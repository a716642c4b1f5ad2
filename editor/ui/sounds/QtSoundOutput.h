// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound output on Qt Multimedia: plays a WAV image's PCM samples on the default audio output
// and returns when they have been heard. Meanwhile the event loop runs without user input, so the
// windows keep painting but take no commands. Without an audio output, or one that cannot be
// opened, it returns at once with NoOutput (PlaySound tells the user); an image it cannot play
// (none of the editor's) returns at once too.

#include "editor/core/sounds/SoundOutput.h"

namespace quorvel {

class QtSoundOutput : public SoundOutput {
public:
    PlayOutcome Play(std::span<const std::uint8_t> wavImage) override;
};

} // namespace quorvel
