#include "editor/sounds/QtSoundOutput.h"

#include "editor/sounds/PlayableWave.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

namespace quorvel {

namespace {

// How long past its end a sound may take before the output is taken to be stalled.
constexpr qint64 StallAllowanceMs = 3000;
constexpr int PollIntervalMs = 10;

QAudioFormat FormatOf(const PlayableWave& wave) {
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(wave.sampleRate));
    format.setChannelCount(wave.channels);
    format.setSampleFormat(wave.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return format;
}

} // namespace

void QtSoundOutput::Play(std::span<const std::uint8_t> wavImage) {
    const std::optional<PlayableWave> wave = ParsePlayableWave(wavImage);
    if (!wave || wave->samples.empty()) {
        return;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return;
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
        return;
    }

    // The sink turns idle once it has taken every sample, while the last buffer full is still to
    // be heard; so the sound has ended when the sink is idle and its length has passed since the
    // start, plus what the sink's buffer holds.
    const qint64 soundMs = wave->DurationMicroseconds() / 1000;
    const qint64 bufferMs = format.durationForBytes(sink.bufferSize()) / 1000;
    const qint64 endMs = soundMs + bufferMs;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(PollIntervalMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const QAudio::State state = sink.state();
        const qint64 elapsed = clock.elapsed();
        if (state == QAudio::StoppedState || (state == QAudio::IdleState && elapsed >= endMs) ||
            elapsed >= endMs + StallAllowanceMs) {
            loop.quit();
        }
    });
    poll.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    sink.stop();
}

} // namespace quorvel
