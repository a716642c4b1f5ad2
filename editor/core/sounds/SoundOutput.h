// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the Sound Manager sends a sound to be heard. Playing is synchronous: Play returns when the
// sound has ended, or at once when there is nothing to play it on.

#include "editor/core/Dialogs.h"

#include <cstdint>
#include <span>

namespace quorvel {

enum class PlayOutcome {
    Played,  // heard, or nothing to hear (no samples)
    NoOutput // no audio output, or it could not be opened
};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // `wavImage` is a whole WAV file in memory (a RIFF header, a PCM format chunk, the data).
    virtual PlayOutcome Play(std::span<const std::uint8_t> wavImage) = 0;

private:
    friend void PlaySound(SoundOutput& output, Dialogs& dialogs,
                          std::span<const std::uint8_t> wavImage);
    bool toldNoOutput_ = false;
};

inline constexpr const char* NoSoundOutputText =
    "No sound output is available, so sounds cannot be heard.\r"
    "Check that a sound device is connected and that the sound server runs.";

// Plays the image on `output`. When there is no output, says NoSoundOutputText the first time
// in the life of `output` (the editor's, which lasts the session), and nothing the times after.
void PlaySound(SoundOutput& output, Dialogs& dialogs, std::span<const std::uint8_t> wavImage);

} // namespace quorvel
