#include "doslayer/TerminalRestore.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace quorvel::doslayer {

namespace {

// Read by the signal handlers: plain values only.
volatile sig_atomic_t modesRemembered = 0;
volatile sig_atomic_t cursorHidden = 0;
volatile sig_atomic_t continued = 0;
int modesFd = -1;
termios savedModes{};
termios ownModes{};
bool handlersInstalled = false;
// A byte in this pipe says the program continued: a wait for a key that began just before the
// stop sees it, where a flag alone would be seen only after the next key.
int continuedPipe[2] = {-1, -1};
std::function<void()> redrawAfterContinue;

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void ShowTheCursor() {
    if (cursorHidden) {
        constexpr char show[] = "\x1b[?25h";
        [[maybe_unused]] const ssize_t ignored = write(STDOUT_FILENO, show, sizeof show - 1);
    }
}

void RestoreAndEnd(int signalNumber) {
    if (modesRemembered) {
        tcsetattr(modesFd, TCSANOW, &savedModes);
    }
    ShowTheCursor();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Ctrl+Z: the shell gets its terminal back as it left it, and the program stops. The stop is
// SIGSTOP, not the default action of SIGTSTP, which the system discards for a process group
// without a shell to continue it. Once continued, the program's modes come back; the screen is
// redrawn outside the handler.
void RestoreAndStop(int) {
    const int savedErrno = errno;
    if (modesRemembered) {
        tcsetattr(modesFd, TCSADRAIN, &savedModes);
    }
    ShowTheCursor();
    std::raise(SIGSTOP);
    if (modesRemembered) {
        tcsetattr(modesFd, TCSADRAIN, &ownModes);
    }
    continued = 1;
    if (continuedPipe[1] >= 0) {
        constexpr char notice = 1;
        [[maybe_unused]] const ssize_t ignored = write(continuedPipe[1], &notice, 1);
    }
    errno = savedErrno;
}

void InstallHandlers() {
    if (handlersInstalled) {
        return;
    }
    handlersInstalled = true;
    if (pipe2(continuedPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        continuedPipe[0] = continuedPipe[1] = -1;
    }
    for (const int signalNumber : EndingSignals) {
        std::signal(signalNumber, RestoreAndEnd);
    }
    struct sigaction stop {};
    stop.sa_handler = RestoreAndStop;
    sigemptyset(&stop.sa_mask);
    // Without SA_RESTART: a wait for a key returns, so that the screen is redrawn at once.
    stop.sa_flags = 0;
    sigaction(SIGTSTP, &stop, nullptr);
}

} // namespace

void RememberTerminalModes(int fd, const termios& modes, const termios& programModes) {
    modesFd = fd;
    savedModes = modes;
    ownModes = programModes;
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

void SetRedrawAfterContinue(std::function<void()> redraw) {
    redrawAfterContinue = std::move(redraw);
}

int ContinuedNotice() {
    return continuedPipe[0];
}

void RedrawIfContinued() {
    if (continuedPipe[0] >= 0) {
        char drained[64];
        while (read(continuedPipe[0], drained, sizeof drained) > 0) {
        }
    }
    if (continued) {
        continued = 0;
        if (redrawAfterContinue) {
            redrawAfterContinue();
        }
    }
}

} // namespace quorvel::doslayer
