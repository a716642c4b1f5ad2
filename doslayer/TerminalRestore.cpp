// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/TerminalRestore.h"

#include "common/FullTransfer.h"
#include "common/InterruptCleanup.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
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

// The bytes held for a file (HoldForEndingSignal).
volatile sig_atomic_t holdFd = -1;
const char* volatile heldBytes = nullptr;
const volatile sig_atomic_t* volatile heldLength = nullptr;
// The file of the held bytes under its temporary name, and the name it takes once they are out.
volatile sig_atomic_t heldDirectory = AT_FDCWD;
const char* volatile heldWrittenName = nullptr;
const char* volatile heldTargetName = nullptr;
bool endingHandlersInstalled = false;

void WriteHeldBytes() {
    const int fd = holdFd;
    const char* bytes = heldBytes;
    const volatile sig_atomic_t* length = heldLength;
    if (fd < 0 || bytes == nullptr || length == nullptr) {
        return;
    }
    WriteFully(fd, std::as_bytes(std::span(bytes, static_cast<std::size_t>(*length))));
    // Room reserved past the end goes back with the cut at the end of the writes.
    const off_t end = lseek(fd, 0, SEEK_CUR);
    if (end >= 0) {
        [[maybe_unused]] const int ignored = ftruncate(fd, end);
    }
    const char* written = heldWrittenName;
    const char* target = heldTargetName;
    if (written != nullptr && target != nullptr) {
        renameat(heldDirectory, written, heldDirectory, target);
    }
}

void ShowTheCursor() {
    if (cursorHidden) {
        constexpr char show[] = "\x1b[?25h";
        [[maybe_unused]] const ssize_t ignored = write(STDOUT_FILENO, show, sizeof show - 1);
    }
}

// This handler takes the place of the interrupt clean-up's, so it removes the temporary files of
// the writes under way itself; after the held bytes, whose file is renamed out of the way first.
void RestoreAndEnd(int signalNumber) {
    WriteHeldBytes();
    RemoveInterruptTemporaries();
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
    endingHandlersInstalled = true;
    struct sigaction stop {};
    stop.sa_handler = RestoreAndStop;
    sigemptyset(&stop.sa_mask);
    // Without SA_RESTART: a wait for a key returns, so that the screen is redrawn at once.
    stop.sa_flags = 0;
    sigaction(SIGTSTP, &stop, nullptr);
}

// For a hold without a terminal: the ending signals only, and none that the program was started
// to ignore (as nohup starts it for a hang-up).
void InstallEndingHandlers() {
    if (endingHandlersInstalled) {
        return;
    }
    endingHandlersInstalled = true;
    for (const int signalNumber : EndingSignals) {
        struct sigaction current {};
        if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
            continue;
        }
        std::signal(signalNumber, RestoreAndEnd);
    }
}

sigset_t EndingSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : EndingSignals) {
        sigaddset(&set, signalNumber);
    }
    return set;
}

} // namespace

void HoldForEndingSignal(int fd, const char* bytes, const volatile sig_atomic_t* length) {
    const BlockEndingSignals blocked;
    heldBytes = bytes;
    heldLength = length;
    holdFd = fd;
    InstallEndingHandlers();
}

void RenameAfterHeldBytes(int directory, const char* written, const char* target) {
    const BlockEndingSignals blocked;
    heldDirectory = directory;
    heldWrittenName = written;
    heldTargetName = target;
}

void ReleaseEndingSignalHold() {
    const BlockEndingSignals blocked;
    heldWrittenName = nullptr;
    heldTargetName = nullptr;
    holdFd = -1;
    heldBytes = nullptr;
    heldLength = nullptr;
}

BlockEndingSignals::BlockEndingSignals() {
    const sigset_t set = EndingSignalSet();
    sigprocmask(SIG_BLOCK, &set, &previous_);
}

BlockEndingSignals::~BlockEndingSignals() {
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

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
