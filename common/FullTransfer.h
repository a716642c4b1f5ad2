// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads and writes on a file descriptor that go on until every byte is moved: a call that moves
// fewer bytes than asked, or that a signal interrupts, is followed by another. Only system calls
// that may be made in a signal handler are made.

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvel {

struct Transfer {
    std::size_t done = 0; // the bytes moved
    // The system's reason when a call failed. 0 with fewer bytes done than asked: a read found
    // the end of the file, a write stored nothing (no room is left).
    int errnoValue = 0;
};

Transfer ReadFully(int fd, std::span<std::byte> into);
// From `position` on, leaving the descriptor's own position where it was.
Transfer ReadFullyAt(int fd, std::span<std::byte> into, std::int64_t position);
Transfer WriteFully(int fd, std::span<const std::byte> bytes);

} // namespace quorvel
