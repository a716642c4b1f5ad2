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

// Bytes held for an ending signal: where they go, where they are and how many there are.
struct HeldBlock {
    volatile sig_atomic_t fd = -1;
    const char* volatile bytes = nullptr;
    const volatile sig_atomic_t* volatile length = nullptr;
};

HeldBlock heldForFile;   // HoldForEndingSignal
HeldBlock heldForOutput; // HoldOutputForEndingSignal
// The file of the held bytes under its temporary name, and the name it takes once they are out.
volatile sig_atomic_t heldDirectory = AT_FDCWD;
const char* volatile heldWrittenName = nullptr;
const char* volatile heldTargetName = nullptr;
bool endingHandlersInstalled = false;
// What each ending signal did before these handlers took it, in the order of EndingSignals.
struct sigaction previousActions[4] = {};

// Writes the block's bytes; false when nothing is held.
bool WriteOut(const HeldBlock& held) {
    const int fd = held.fd;
    const char* bytes = held.bytes;
    const volatile sig_atomic_t* length = held.length;
    if (fd < 0 || bytes == nullptr || length == nullptr) {
        return false;
    }
    WriteFully(fd, std::as_bytes(std::span(bytes, static_cast<std::size_t>(*length))));
    return true;
}

void Hold(HeldBlock& held, int fd, const char* bytes, const volatile sig_atomic_t* length) {
    held.bytes = bytes;
    held.length = length;
    held.fd = fd;
}

void Release(HeldBlock& held) {
    held.fd = -1;
    held.bytes = nullptr;
    held.length = nullptr;
}

void WriteHeldBytes() {
    if (!WriteOut(heldForFile)) {
        return;
    }
    const int fd = heldForFile.fd;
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

// The temporary files of the writes under way go after the held bytes, whose file is renamed into
// place first; the clean-up's own handler, called below where it was there before, finds them
// gone.
void RestoreAndEnd(int signalNumber) {
    WriteOut(heldForOutput);
    WriteHeldBytes();
    RemoveInterruptTemporaries();
    if (modesRemembered) {
        tcsetattr(modesFd, TCSANOW, &savedModes);
    }
    ShowTheCursor();
    // The handler that was there before (the removal of temporary files) ends the program itself.
    for (std::size_t i = 0; i < std::size(EndingSignals); ++i) {
        const auto previous = previousActions[i].sa_handler;
        if (EndingSignals[i] == signalNumber && previous != SIG_DFL && previous != SIG_IGN &&
            (previousActions[i].sa_flags & SA_SIGINFO) == 0) {
            previous(signalNumber);
        }
    }
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void TakeEndingSignal(std::size_t index) {
    struct sigaction action {};
    action.sa_handler = RestoreAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(EndingSignals[index], &action, &previousActions[index]);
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
    if (!endingHandlersInstalled) {
        for (std::size_t i = 0; i < std::size(EndingSignals); ++i) {
            TakeEndingSignal(i);
        }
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
    for (std::size_t i = 0; i < std::size(EndingSignals); ++i) {
        struct sigaction current {};
        if (sigaction(EndingSignals[i], nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
            continue;
        }
        TakeEndingSignal(i);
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
    Hold(heldForFile, fd, bytes, length);
    InstallEndingHandlers();
}

void RenameAfterHeldBytes(int directory, const char* written, const char* target) {
    const BlockEndingSignals blocked;
    heldDirectory = directory;
    heldWrittenName = written;
    heldTargetName = target;
}

void HoldOutputForEndingSignal(int fd, const char* bytes, const volatile sig_atomic_t* length) {
    const BlockEndingSignals blocked;
    Hold(heldForOutput, fd, bytes, length);
    InstallEndingHandlers();
}

void ReleaseOutputHold() {
    const BlockEndingSignals blocked;
    Release(heldForOutput);
}

void ReleaseEndingSignalHold() {
    const BlockEndingSignals blocked;
    heldWrittenName = nullptr;
    heldTargetName = nullptr;
    Release(heldForFile);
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
