// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts the terminal back as the program found it (line input, echo, a visible cursor) when the
// program ends, also when a signal such as Ctrl+C ends it, and for as long as job control
// (Ctrl+Z) stops it: on continue the program's own modes come back and the screen is redrawn.

#include <csignal>
#include <functional>
#include <termios.h>

namespace quorvel::doslayer {

// Remembers the input modes to restore on the terminal open as the file descriptor, and the
// program's own modes to set again when it continues after a stop.
void RememberTerminalModes(int fd, const termios& modes, const termios& programModes);
void ForgetTerminalModes();

// Bytes held back for a file, which an ending signal (interrupt, terminate, hang-up, quit) writes
// out at the file's position before the program ends, the file then cut to end after them; one
// hold at a time. The holder appends beyond the length before
// it raises it, and blocks the ending signals while it writes the bytes itself (see
// BlockEndingSignals). A signal that the program was started to ignore stays ignored; a handler
// the program had installed before (the clean-up of its temporary files) runs after these steps.
void HoldForEndingSignal(int fd, const char* bytes, const volatile sig_atomic_t* length);
// For a held file written under a temporary name in place of another: an ending signal renames
// it over that one once the held bytes are out, so the run's file is what stays. The names live
// until the hold is released.
void RenameAfterHeldBytes(int directory, const char* written, const char* target);
void ReleaseEndingSignalHold();

// Bytes held back for the program's report on an output that is not a terminal, which an ending
// signal writes out before anything else; a hold of its own beside the one for a file above.
void HoldOutputForEndingSignal(int fd, const char* bytes, const volatile sig_atomic_t* length);
void ReleaseOutputHold();

// Blocks the ending signals for the life of the object.
class BlockEndingSignals {
public:
    BlockEndingSignals();
    ~BlockEndingSignals();
    BlockEndingSignals(const BlockEndingSignals&) = delete;
    BlockEndingSignals& operator=(const BlockEndingSignals&) = delete;

private:
    sigset_t previous_{};
};

// Tells whether the terminal's cursor is hidden just now, so that an end or a stop by a signal
// shows it.
void TerminalCursorHidden(bool hidden);

// What draws the whole screen again after the program was stopped and continued; it runs outside
// the signal handler, from RedrawIfContinued. An empty function removes it.
void SetRedrawAfterContinue(std::function<void()> redraw);

// Runs the redraw when the program continued since the last call. Whoever waits on the terminal
// also waits for ContinuedNotice to become readable, and then calls it.
void RedrawIfContinued();

// The read end of a pipe that becomes readable when the program continues after a stop; -1 while
// no handler is installed.
int ContinuedNotice();

} // namespace quorvel::doslayer
