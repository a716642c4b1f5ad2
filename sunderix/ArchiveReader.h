// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the archive through one block buffer: the many small headers of an archive of small
// members come from one read of the file instead of a read each.

#include "doslayer/DosFiles.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel::sunderix {

class ArchiveReader {
public:
    ArchiveReader(doslayer::DosFiles& files, doslayer::DosHandle archive, std::size_t blockSize)
        : files_(files), archive_(archive), block_(blockSize) {}

    // Fills the part as far as the archive goes: Data with the count (fewer bytes than asked only
    // at the archive's end), EndOfFile when no byte was left, Failure with the error stored.
    doslayer::ReadResult Read(std::span<std::uint8_t> part);

    // Up to `most` of the bytes read ahead and not yet taken; the archive's own position then
    // lies just after them once none are left.
    std::span<const std::uint8_t> TakeReadAhead(std::size_t most);

    // How many bytes a refill of the block reads, from 1 up to the block's size (the default):
    // between large members, whose data is copied past the block, the block need hold no more
    // than the next header.
    void SetRefill(std::size_t bytes) {
        refill_ = std::clamp<std::size_t>(bytes, 1, block_.size());
    }

private:
    doslayer::DosFiles& files_;
    doslayer::DosHandle archive_;
    std::vector<std::uint8_t> block_;
    std::size_t start_ = 0; // the unread bytes of the block: [start_, end_)
    std::size_t end_ = 0;
    std::size_t refill_ = block_.size();
};

} // namespace quorvel::sunderix
