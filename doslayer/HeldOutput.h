// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report of a program on an output that is not a terminal (a pipe, a file), held back and
// written a block at a time instead of a write a line. Nothing a user would see is lost or comes
// late: a flush of the stream (std::flush, which the programs give before they wait for input)
// writes what is held, so does the end of the object, and an ending signal (Ctrl+C, a terminate,
// a hang-up) writes it before the program ends (TerminalRestore.h).

#include <csignal>
#include <cstddef>
#include <streambuf>
#include <vector>

namespace quorvel::doslayer {

class HeldOutput : public std::streambuf {
public:
    explicit HeldOutput(int fd, std::size_t capacity = 65536);
    ~HeldOutput() override; // writes what is held
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int_type overflow(int_type character) override;
    int sync() override;

private:
    // Writes what is held; a reader that went away loses it, as it would lose unheld lines.
    void WriteHeld();

    int fd_;
    std::vector<char> held_; // never resized: the signal handler reads it
    volatile sig_atomic_t length_ = 0;
};

} // namespace quorvel::doslayer
