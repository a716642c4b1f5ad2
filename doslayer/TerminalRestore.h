#pragma once
// Puts the terminal back as the program found it (line input, echo, a visible cursor) when the
// program ends, also when a signal such as Ctrl+C ends it.

#include <termios.h>

namespace quorvel::doslayer {

// Remembers the input modes to restore on the terminal open as the file descriptor.
void RememberTerminalModes(int fd, const termios& modes);
void ForgetTerminalModes();

// Tells whether the terminal's cursor is hidden just now, so that an end by a signal shows it.
void TerminalCursorHidden(bool hidden);

} // namespace quorvel::doslayer
