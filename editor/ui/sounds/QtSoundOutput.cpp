// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/sounds/QtSoundOutput.h"

#include "formats/wav/PlayableWave.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>
#include <optional>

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

PlayOutcome QtSoundOutput::Play(std::span<const std::uint8_t> wavImage) {
    const Parsed<PlayableWave> wave = ParsePlayableWave(wavImage);
    if (!wave || wave->samples.empty()) {
        return PlayOutcome::Played;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return PlayOutcome::NoOutput;
    }
    const QAudioFormat format = FormatOf(*wave);
    QByteArray samples =
        QByteArray::fromRawData(reinterpret_cast<const char*>(wave->samples.data()),
                                static_cast<qsizetype>(wave->samples.size()));
    QBuffer source(&samples);
    source.open(QIODevice::ReadOnly);

    QAudioSink sink(device, format);
    QElapsedTimer clock;
    sink.start(&source);
    clock.start();
    // A sink that cannot open its device stops at once and never reports a state change.
    if (sink.state() == QAudio::StoppedState || sink.error() == QAudio::OpenError) {
        return PlayOutcome::NoOutput;
    }

    // The sink turns idle once it has taken every sample, while its buffer still holds the last
    // of them; the sound has ended when the sink has played its length, or, should it not say so,
    // when the buffer has had time to drain. A sink that plays nothing for a while is stalled.
    const qint64 soundUs = wave->DurationMicroseconds();
    // The sink's buffer holds a fraction of a second: a few kilobytes.
    const qint64 drainMs =
        format.durationForBytes(static_cast<qint32>(sink.bufferSize())) / 1000 + DrainAllowanceMs;
    qint64 played = -1;
    qint64 playedAt = 0;
    std::optional<qint64> idleAt;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(PollIntervalMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const QAudio::State state = sink.state();
        const qint64 now = clock.elapsed();
        if (const qint64 processed = sink.processedUSecs(); processed != played) {
            played = processed;
            playedAt = now;
        }
        if (state != QAudio::IdleState) {
            idleAt.reset();
        } else if (!idleAt) {
            idleAt = now;
        }
        const bool ended = idleAt && (played >= soundUs || now - *idleAt >= drainMs);
        if (state == QAudio::StoppedState || ended || now - playedAt >= StallMs) {
            loop.quit();
        }
    });
    poll.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    sink.stop();
    return PlayOutcome::Played;
}

} // namespace quorvel
