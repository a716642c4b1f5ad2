// SPDX-License-Identifier: GPL-3.0-or-later
// The sound output on Qt Multimedia against a real sound server (a private PulseAudio server with
// a null sink, started and stopped here) and against none. Each case runs in a process of its
// own, since Qt connects to the sound server once per process.

#include "editor/ui/sounds/QtSoundOutput.h"
#include "formats/wav/SoundWav.h"
#include "testkit/ChildProcess.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QMediaDevices>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

using namespace quorvel;

namespace {

// A one-second tone: 11,025 samples of a square wave.
std::vector<std::uint8_t> OneSecondImage() {
    std::vector<std::uint8_t> samples(GameSampleRate);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = (i / 25) % 2 ? 0xC0 : 0x40;
    }
    return BuildSoundWAV(samples);
}

// Whether a client can connect to the local socket at `path`.
bool Accepts(const QString& path) {
    QLocalSocket socket;
    socket.connectToServer(path);
    return socket.waitForConnected(1000);
}

// A PulseAudio server of this test's own, with a null sink as its only output, reachable at a
// socket in a temporary folder. Stopped by its process when the test ends.
class PrivateSoundServer {
public:
    // Empty when the server runs, else why it does not.
    QString Start() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty()) {
            return QStringLiteral("pulseaudio is not installed");
        }
        if (!dir_.isValid()) {
            return QStringLiteral("no temporary folder");
        }
        socket_ = dir_.filePath(QStringLiteral("native"));
        quorvel::testing::ProcessOptions options;
        for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) {
            options.environment.emplace_back(name, dir_.path().toStdString());
        }
        options.timeLimit = std::chrono::minutes(5); // ended by the destructor
        server_.emplace(quorvel::testing::ChildProcess::Program(
            {program.toStdString(), "-n", "--daemonize=no", "--exit-idle-time=-1",
             "--use-pid-file=no", "--disable-shm=yes",
             "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_.toStdString(),
             "--load=module-null-sink sink_name=nullsink", "--load=module-always-sink"},
            options));
        // The socket's file comes before the server listens on it: a client waits until it
        // can connect.
        if (!server_->WaitUntil([this] { return Accepts(socket_); }, std::chrono::seconds(30))) {
            return QStringLiteral("pulseaudio takes no connections: ") +
                   QString::fromStdString(server_->Out() + server_->Err());
        }
        return {};
    }

    QByteArray Address() const { return "unix:" + socket_.toLocal8Bit(); }

    ~PrivateSoundServer() {
        if (server_) {
            server_->End();
        }
    }

private:
    QTemporaryDir dir_;
    QString socket_;
    std::optional<quorvel::testing::ChildProcess> server_;
};

// Qt Multimedia connects to the sound server once per process: the first case that chooses one
// holds for the rest of the process.
bool ChooseSoundServer(const QByteArray& address) {
    static bool chosen = false;
    if (chosen) {
        return false;
    }
    chosen = true;
    qputenv("PULSE_SERVER", address);
    return true;
}
constexpr const char* SoundServerChosen =
    "needs a process of its own: the sound server of this process is already chosen";

// A sound server of this test's own as the process's output; empty when it is, else why not.
QString UseRealDevice() {
    // Lives until the process ends: Qt Multimedia stays connected to it after the case, and a
    // server that went away under that connection has crashed the process.
    static PrivateSoundServer server;
    if (const QString why = server.Start(); !why.isEmpty()) {
        return "no sound server for a real audio path: " + why;
    }
    if (!ChooseSoundServer(server.Address())) {
        return SoundServerChosen;
    }
    return {};
}

// One Play watched from start to end: how long Play itself took and how long the sound played
// (both in milliseconds), the turns of a 20 ms timer meanwhile, which show that the event loop
// kept running, how often the output said the sound ended, and Play's answer.
struct Playback {
    qint64 playReturnedMs = 0;
    qint64 endedMs = 0;
    int ticks = 0;
    int endings = 0;
    PlayOutcome outcome = PlayOutcome::NoOutput;
};

// Plays the image on `output`; `during` runs once Play has returned, while the sound may play.
Playback TimedPlay(QtSoundOutput& output, const std::vector<std::uint8_t>& image,
                   const std::function<void()>& during = {}) {
    Playback result;
    output.SetEndedHandler([&result] { ++result.endings; });
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&result] { ++result.ticks; });
    timer.start();
    QElapsedTimer clock;
    clock.start();
    result.outcome = output.Play(image);
    result.playReturnedMs = clock.elapsed();
    if (during) {
        during();
    }
    QElapsedTimer limit;
    limit.start();
    while (output.Playing() && limit.elapsed() < 30000) {
        QTest::qWait(5);
    }
    result.endedMs = clock.elapsed();
    output.SetEndedHandler({});
    return result;
}

} // namespace

class SoundOutputTest : public QObject {
    Q_OBJECT
private slots:
    void playsARealDeviceToTheEnd() {
        if (const QString why = UseRealDevice(); !why.isEmpty()) {
            QSKIP(qPrintable(why));
        }
        QVERIFY2(!QMediaDevices::defaultAudioOutput().isNull(),
                 "the sound server runs but offers no output");

        QtSoundOutput output;
        const Playback p =
            TimedPlay(output, OneSecondImage(), [&output] { QVERIFY(output.Playing()); });
        QCOMPARE(p.outcome, PlayOutcome::Played);
        qInfo("a one-second sound played for %lld ms", static_cast<long long>(p.endedMs));
        QVERIFY2(p.playReturnedMs < 500, qPrintable(QString::number(p.playReturnedMs)));
        QVERIFY2(p.endedMs >= 1000, qPrintable(QString::number(p.endedMs)));
        QVERIFY2(p.endedMs < 1000 + 4000, qPrintable(QString::number(p.endedMs)));
        QVERIFY2(p.ticks >= 20, qPrintable(QString::number(p.ticks)));
        QCOMPARE(p.endings, 1);
    }

    void stopsARealDeviceAndReplacesItsSound() {
        if (const QString why = UseRealDevice(); !why.isEmpty()) {
            QSKIP(qPrintable(why));
        }
        QVERIFY2(!QMediaDevices::defaultAudioOutput().isNull(),
                 "the sound server runs but offers no output");

        // Stop a quarter into the sound: it ends then, said once, and Stop again does nothing.
        QtSoundOutput output;
        const Playback stopped = TimedPlay(output, OneSecondImage(), [&output] {
            QTest::qWait(250);
            output.Stop();
            QVERIFY(!output.Playing());
            output.Stop();
        });
        QCOMPARE(stopped.outcome, PlayOutcome::Played);
        QVERIFY2(stopped.endedMs < 900, qPrintable(QString::number(stopped.endedMs)));
        QCOMPARE(stopped.endings, 1);

        // A second Play while the first sound plays ends the first and plays itself to the end.
        int endings = 0;
        output.SetEndedHandler([&endings] { ++endings; });
        QCOMPARE(output.Play(OneSecondImage()), PlayOutcome::Played);
        QTest::qWait(100);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(output.Play(OneSecondImage()), PlayOutcome::Played);
        QCOMPARE(endings, 1);
        QVERIFY(output.Playing());
        QTRY_VERIFY_WITH_TIMEOUT(!output.Playing(), 10000);
        QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(endings, 2);
    }

    void returnsAtOnceWithoutADevice() {
        QTemporaryDir dir;
        if (!ChooseSoundServer("unix:" + dir.filePath(QStringLiteral("none")).toLocal8Bit())) {
            QSKIP(SoundServerChosen);
        }
        QVERIFY(QMediaDevices::defaultAudioOutput().isNull());
        QtSoundOutput output;
        const Playback p = TimedPlay(output, OneSecondImage());
        QVERIFY2(p.endedMs < 500, qPrintable(QString::number(p.endedMs)));
        QCOMPARE(p.outcome, PlayOutcome::NoOutput);
        QCOMPARE(p.endings, 0);
    }

    void refusesAnImageItCannotPlay() {
        std::vector<std::uint8_t> image = OneSecondImage();
        image[20] = 3; // not PCM
        QtSoundOutput output;
        const Playback p = TimedPlay(output, image);
        QVERIFY(p.endedMs < 500);
        QCOMPARE(p.outcome, PlayOutcome::Played);
        QVERIFY(!output.Playing());
    }
};

QTEST_MAIN(SoundOutputTest)
#include "SoundOutputTest.moc"
