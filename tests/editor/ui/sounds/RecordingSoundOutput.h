// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound output for tests: keeps every image it is asked to play, and whether the audio cursor
// showed meanwhile; with `noOutput` it is a machine without an audio output.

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

    PlayOutcome Play(std::span<const std::uint8_t> wavImage) override {
        played.emplace_back(wavImage.begin(), wavImage.end());
        // The audio cursor is the only bitmap cursor of the editor.
        const QCursor* cursor = QApplication::overrideCursor();
        audioCursorShown.push_back(cursor && cursor->shape() == Qt::BitmapCursor);
        return noOutput ? PlayOutcome::NoOutput : PlayOutcome::Played;
    }
};

} // namespace quorvel::testing
