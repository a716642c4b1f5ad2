// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A log of one short line per item, held back and written a block at a time instead of a write a
// line. Holding loses nothing: the room of the held bytes is reserved on the disk before they are
// held, so a full disk cannot take them, and an ending signal writes them out before the program
// ends (TerminalRestore.h). Where no room can be reserved (no room left, a quota, the process's
// file size limit, a file system without reservations) every line is written at once, so that a
// failure is met with the line that causes it, as without holding.

#include "doslayer/DosFiles.h"

#include <csignal>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvel::doslayer {

class HeldLog {
public:
    // The file is written on from its position, and ends where the writes end.
    HeldLog(DosFiles& files, DosHandle handle, std::size_t capacity = 16384);
    ~HeldLog(); // lets go of the signal hold; writes nothing
    HeldLog(const HeldLog&) = delete;
    HeldLog& operator=(const HeldLog&) = delete;

    // False when a write failed; the DOS error is then stored in the file layer.
    bool Write(std::string_view text);
    // Writes what is held and gives back the unused reserve.
    bool Flush();

private:
    bool Reserve(std::uint64_t end);
    bool WriteHeld();
    bool WriteAtOnce(std::string_view text);

    DosFiles& files_;
    DosHandle handle_;
    std::vector<char> held_; // never resized: the signal handler reads it
    volatile sig_atomic_t length_ = 0;
    std::uint64_t written_ = 0;  // where the file's writes have reached
    std::uint64_t reserved_ = 0; // the room reserved reaches here
    std::uint64_t sizeLimit_ = 0;
    bool atOnce_ = false;
    bool holding_ = false; // the bytes are held for an ending signal
};

} // namespace quorvel::doslayer
