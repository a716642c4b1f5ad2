#include "doslayer/TerminalRestore.h"

#include <csignal>
#include <unistd.h>

namespace quorvel::doslayer {

namespace {

// Read by the signal handler: plain values only.
volatile sig_atomic_t modesRemembered = 0;
volatile sig_atomic_t cursorHidden = 0;
int modesFd = -1;
termios savedModes{};
bool handlersInstalled = false;

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void RestoreAndEnd(int signalNumber) {
    if (modesRemembered) {
        tcsetattr(modesFd, TCSANOW, &savedModes);
    }
    if (cursorHidden) {
        constexpr char show[] = "\x1b[?25h";
        [[maybe_unused]] const ssize_t ignored = write(STDOUT_FILENO, show, sizeof show - 1);
    }
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void InstallHandlers() {
    if (handlersInstalled) {
        return;
    }
    handlersInstalled = true;
    for (const int signalNumber : EndingSignals) {
        std::signal(signalNumber, RestoreAndEnd);
    }
}

} // namespace

void RememberTerminalModes(int fd, const termios& modes) {
    modesFd = fd;
    savedModes = modes;
    modesRemembered = 1;
    InstallHandlers();
}

void ForgetTerminalModes() {
    modesRemembered = 0;
}

void TerminalCursorHidden(bool hidden) {
    cursorHidden = hidden ? 1 : 0;
    if (hidden) {
        InstallHandlers();
    }
}

} // namespace quorvel::doslayer
