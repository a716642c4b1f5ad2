// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/sounds/QtSoundOutput.h"

#include "formats/wav/PlayableWave.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace quorvel {

namespace {

// How long a sink may play nothing before it is taken to be stalled; a sound server may take
// seconds to wake up for a new stream.
constexpr qint64 StallMs = 5000;
// How long past its buffer's length an idle sink may take to drain.
constexpr qint64 DrainAllowanceMs = 200;
constexpr int PollIntervalMs = 10;

QAudioFormat FormatOf(const PlayableWave& wave) {
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(wave.sampleRate));
    format.setChannelCount(wave.channels);
    format.setSampleFormat(wave.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return format;
}

} // namespace

QtSoundOutput::QtSoundOutput() {
    poll_.setInterval(PollIntervalMs);
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { Poll(); });
}

QtSoundOutput::~QtSoundOutput() {
    Release();
}

PlayOutcome QtSoundOutput::Play(std::span<const std::uint8_t> wavImage) {
    Stop();
    const Parsed<PlayableWave> wave = ParsePlayableWave(wavImage);
    if (!wave || wave->samples.empty()) {
        return PlayOutcome::Played;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return PlayOutcome::NoOutput;
    }
    const QAudioFormat format = FormatOf(*wave);
    // A copy: the image is the caller's and goes away when Play returns.
    samples_ = QByteArray(reinterpret_cast<const char*>(wave->samples.data()),
                          static_cast<qsizetype>(wave->samples.size()));
    source_.setBuffer(&samples_);
    source_.open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->start(&source_);
    clock_.start();
    // A sink that cannot open its device stops at once and never reports a state change.
    if (sink_->state() == QAudio::StoppedState || sink_->error() == QAudio::OpenError) {
        Release();
        return PlayOutcome::NoOutput;
    }
    soundUs_ = wave->DurationMicroseconds();
    // The sink's buffer holds a fraction of a second: a few kilobytes.
    drainMs_ =
        format.durationForBytes(static_cast<qint32>(sink_->bufferSize())) / 1000 + DrainAllowanceMs;
    played_ = -1;
    playedAt_ = 0;
    idleAt_.reset();
    poll_.start();
    return PlayOutcome::Played;
}

void QtSoundOutput::Stop() {
    if (!sink_) {
        return;
    }
    Release();
    TellEnded();
}

void QtSoundOutput::Poll() {
    if (!sink_) {
        poll_.stop();
        return;
    }
    // The sink turns idle once it has taken every sample, while its buffer still holds the last
    // of them; the sound has ended when the sink has played its length, or, should it not say so,
    // when the buffer has had time to drain. A sink that plays nothing for a while is stalled.
    const QAudio::State state = sink_->state();
    const qint64 now = clock_.elapsed();
    if (const qint64 processed = sink_->processedUSecs(); processed != played_) {
        played_ = processed;
        playedAt_ = now;
    }
    if (state != QAudio::IdleState) {
        idleAt_.reset();
    } else if (!idleAt_) {
        idleAt_ = now;
    }
    const bool ended = idleAt_ && (played_ >= soundUs_ || now - *idleAt_ >= drainMs_);
    if (state == QAudio::StoppedState || ended || now - playedAt_ >= StallMs) {
        Stop();
    }
}

void QtSoundOutput::Release() {
    poll_.stop();
    if (sink_) {
        sink_->stop();
        sink_.reset();
    }
    source_.close();
    samples_.clear();
}

} // namespace quorvel
