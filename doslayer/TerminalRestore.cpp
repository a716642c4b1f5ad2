#include "doslayer/TerminalRestore.h"

#include <cerrno>
#include <csignal>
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
    errno = savedErrno;
}

void InstallHandlers() {
    if (handlersInstalled) {
        return;
    }
    handlersInstalled = true;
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

void RedrawIfContinued() {
    if (continued) {
        continued = 0;
        if (redrawAfterContinue) {
            redrawAfterContinue();
        }
    }
}

} // namespace quorvel::doslayer
