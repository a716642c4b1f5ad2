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

// Plays the image and returns how long Play took, in milliseconds; `ticks` counts the turns of a
// 20 ms timer meanwhile, which show that the event loop kept running; `outcome` is Play's answer.
qint64 TimedPlay(const std::vector<std::uint8_t>& image, int& ticks, PlayOutcome& outcome) {
    QtSoundOutput output;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();
    QElapsedTimer clock;
    clock.start();
    outcome = output.Play(image);
    return clock.elapsed();
}

} // namespace

class SoundOutputTest : public QObject {
    Q_OBJECT
private slots:
    void playsARealDeviceToTheEnd() {
        // Lives until the process ends: Qt Multimedia stays connected to it after the case, and a
        // server that went away under that connection has crashed the process.
        static PrivateSoundServer server;
        const QString why = server.Start();
        if (!why.isEmpty()) {
            QSKIP(qPrintable("no sound server for a real audio path: " + why));
        }
        if (!ChooseSoundServer(server.Address())) {
            QSKIP(SoundServerChosen);
        }
        QVERIFY2(!QMediaDevices::defaultAudioOutput().isNull(),
                 "the sound server runs but offers no output");

        int ticks = 0;
        PlayOutcome outcome = PlayOutcome::NoOutput;
        const qint64 elapsed = TimedPlay(OneSecondImage(), ticks, outcome);
        QCOMPARE(outcome, PlayOutcome::Played);
        qInfo("a one-second sound played for %lld ms", static_cast<long long>(elapsed));
        QVERIFY2(elapsed >= 1000, qPrintable(QString::number(elapsed)));
        QVERIFY2(elapsed < 1000 + 4000, qPrintable(QString::number(elapsed)));
        QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks)));
    }

    void returnsAtOnceWithoutADevice() {
        QTemporaryDir dir;
        if (!ChooseSoundServer("unix:" + dir.filePath(QStringLiteral("none")).toLocal8Bit())) {
            QSKIP(SoundServerChosen);
        }
        QVERIFY(QMediaDevices::defaultAudioOutput().isNull());
        int ticks = 0;
        PlayOutcome outcome = PlayOutcome::Played;
        const qint64 elapsed = TimedPlay(OneSecondImage(), ticks, outcome);
        QVERIFY2(elapsed < 500, qPrintable(QString::number(elapsed)));
        QCOMPARE(outcome, PlayOutcome::NoOutput);
    }

    void refusesAnImageItCannotPlay() {
        int ticks = 0;
        std::vector<std::uint8_t> image = OneSecondImage();
        image[20] = 3; // not PCM
        PlayOutcome outcome = PlayOutcome::NoOutput;
        QVERIFY(TimedPlay(image, ticks, outcome) < 500);
        QCOMPARE(outcome, PlayOutcome::Played);
    }
};

QTEST_MAIN(SoundOutputTest)
#include "SoundOutputTest.moc"
