// SPDX-License-Identifier: GPL-3.0-or-later
// grab_screen FILE.png [WINDOW...]: saves the X display's whole screen (DISPLAY) as a picture, for
// the tests that run the real editor. Given window ids (decimal, or hexadecimal with 0x, as
// xdotool and xwininfo print them), it first waits until each of those windows is painted and
// still; it gives up after 30 seconds.

#include "tests/editor/ui/PaintedPicture.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int PatienceMs = 30000;
constexpr int PollMs = 50;

bool WaitUntilPainted(QScreen& screen, WId window, const QDeadlineTimer& deadline) {
    QImage before = screen.grabWindow(window).toImage();
    while (!deadline.hasExpired()) {
        QThread::msleep(PollMs);
        const QImage now = screen.grabWindow(window).toImage();
        if (quorvel::testing::PaintedAndStill(before, now)) {
            return true;
        }
        before = now;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: grab_screen FILE.png [WINDOW...]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "grab_screen: no screen\n");
        return 1;
    }
    const QDeadlineTimer deadline(PatienceMs);
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        errno = 0;
        const unsigned long long window = std::strtoull(argv[i], &end, 0);
        if (errno != 0 || end == argv[i] || *end != '\0' || window == 0) {
            std::fprintf(stderr, "grab_screen: %s is not a window id\n", argv[i]);
            return 2;
        }
        if (!WaitUntilPainted(*screen, static_cast<WId>(window), deadline)) {
            std::fprintf(stderr, "grab_screen: window %s was not painted within %d s\n", argv[i],
                         PatienceMs / 1000);
            return 1;
        }
    }
    if (!screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "grab_screen: cannot grab the screen into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
