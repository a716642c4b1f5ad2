// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound output on Qt Multimedia: plays a WAV image's PCM samples on the default audio output
// from a buffer of its own, watched by a timer of the event loop until they have been heard or
// Stop ends them. Without an audio output, or one that cannot be opened, Play answers NoOutput
// (PlaySound tells the user); an image it cannot play (none of the editor's) plays nothing.

#include "editor/core/sounds/SoundOutput.h"

#include <QBuffer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <optional>

class QAudioSink;

namespace quorvel {

class QtSoundOutput : public SoundOutput {
public:
    QtSoundOutput();
    ~QtSoundOutput() override;

    PlayOutcome Play(std::span<const std::uint8_t> wavImage) override;
    void Stop() override;
    bool Playing() const override { return sink_ != nullptr; }

private:
    // The sound playing now; sink_ is null while none plays.
    QByteArray samples_;
    QBuffer source_;
    std::unique_ptr<QAudioSink> sink_;
    QElapsedTimer clock_;
    qint64 soundUs_ = 0;
    qint64 drainMs_ = 0;
    qint64 played_ = -1;
    qint64 playedAt_ = 0;
    std::optional<qint64> idleAt_;
    QTimer poll_;

    // One look at the sink: ends the sound once it has been heard, or the sink has stalled.
    void Poll();
    // Releases the sink and its samples without telling anyone.
    void Release();
};

} // namespace quorvel
