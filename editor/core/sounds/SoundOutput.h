// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the Sound Manager sends a sound to be heard. Playing is asynchronous: Play starts the sound
// and returns at once, the sound goes on while the windows take commands, and Stop ends it early.
// One sound plays at a time: a new Play ends the one before.

#include "editor/core/Dialogs.h"

#include <cstdint>
#include <functional>
#include <span>

namespace quorvel {

enum class PlayOutcome {
    Played,  // playing now, or nothing to hear (no samples, or an image it cannot play)
    NoOutput // no audio output, or it could not be opened
};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // `wavImage` is a whole WAV file in memory (a RIFF header, a PCM format chunk, the data); the
    // output keeps what it needs of it, so the caller may drop it at once.
    virtual PlayOutcome Play(std::span<const std::uint8_t> wavImage) = 0;
    // Ends the sound playing now; nothing when none plays.
    virtual void Stop() = 0;
    // A sound is being heard: from a Played Play with samples to its end or Stop.
    virtual bool Playing() const = 0;

    // Called whenever a sound stops playing: at its end, by Stop, or by the next Play.
    void SetEndedHandler(std::function<void()> ended) { ended_ = std::move(ended); }

protected:
    // For the outputs: a sound has stopped playing.
    void TellEnded() const {
        if (ended_) {
            ended_();
        }
    }

private:
    friend void PlaySound(SoundOutput& output, Dialogs& dialogs,
                          std::span<const std::uint8_t> wavImage);
    bool toldNoOutput_ = false;
    std::function<void()> ended_;
};

inline constexpr const char* NoSoundOutputText =
    "No sound output is available, so sounds cannot be heard.\r"
    "Check that a sound device is connected and that the sound server runs.";

// Starts the image on `output`. When there is no output, says NoSoundOutputText the first time
// in the life of `output` (the editor's, which lasts the session), and nothing the times after.
void PlaySound(SoundOutput& output, Dialogs& dialogs, std::span<const std::uint8_t> wavImage);

} // namespace quorvel
