// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound output for tests: keeps every image it is asked to play, and whether the audio cursor
// showed meanwhile; with `noOutput` it is a machine without an audio output. Its sounds end at
// once, unless `keepsPlaying`: then one plays until Stop, the next Play or End.

#include "editor/core/sounds/SoundOutput.h"

#include <QApplication>
#include <QCursor>
#include <cstdint>
#include <vector>

namespace quorvel::testing {

class RecordingSoundOutput : public SoundOutput {
public:
    std::vector<std::vector<std::uint8_t>> played;
    std::vector<bool> audioCursorShown;
    bool noOutput = false;
    bool keepsPlaying = false;
    int stops = 0;

    PlayOutcome Play(std::span<const std::uint8_t> wavImage) override {
        Stop();
        played.emplace_back(wavImage.begin(), wavImage.end());
        // The audio cursor is the only bitmap cursor of the editor.
        const QCursor* cursor = QApplication::overrideCursor();
        audioCursorShown.push_back(cursor && cursor->shape() == Qt::BitmapCursor);
        if (noOutput) {
            return PlayOutcome::NoOutput;
        }
        playing_ = keepsPlaying;
        return PlayOutcome::Played;
    }

    void Stop() override {
        if (playing_) {
            ++stops;
            End();
        }
    }

    bool Playing() const override { return playing_; }

    // The sound playing has been heard to its end.
    void End() {
        if (playing_) {
            playing_ = false;
            TellEnded();
        }
    }

private:
    bool playing_ = false;
};

} // namespace quorvel::testing
