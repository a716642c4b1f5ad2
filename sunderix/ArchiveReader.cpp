// SPDX-License-Identifier: GPL-3.0-or-later
#include "sunderix/ArchiveReader.h"

#include <algorithm>
#include <cstring>

namespace quorvel::sunderix {

doslayer::ReadResult ArchiveReader::Read(std::span<std::uint8_t> part) {
    std::size_t filled = 0;
    while (filled < part.size()) {
        // The block is refilled only once it is used up, so one part may take several turns: with
        // 10 bytes left and 17 asked for, 10 are copied first and the other 7 come after a refill.
        if (start_ == end_) {
            const doslayer::ReadResult read =
                files_.ReadBlock(archive_, std::span(block_).first(refill_));
            if (read.status == doslayer::ReadStatus::Failure) {
                return read;
            }
            if (read.status == doslayer::ReadStatus::EndOfFile) {
                break;
            }
            start_ = 0;
            end_ = read.count;
        }
        const std::size_t taken = std::min(part.size() - filled, end_ - start_);
        std::memcpy(part.data() + filled, block_.data() + start_, taken);
        start_ += taken;
        filled += taken;
    }
    // Bytes copied before the archive's end still count as Data; the next call finds none and
    // reports EndOfFile. An empty part gives Data with 0.
    if (filled == 0 && !part.empty()) {
        return {doslayer::ReadStatus::EndOfFile, 0};
    }
    return {doslayer::ReadStatus::Data, filled};
}

std::span<const std::uint8_t> ArchiveReader::TakeReadAhead(std::size_t most) {
    const std::size_t taken = std::min(most, end_ - start_);
    // The span points into block_, so it must be used before a Read refills the block.
    const std::span<const std::uint8_t> bytes(block_.data() + start_, taken);
    start_ += taken;
    return bytes;
}

} // namespace quorvel::sunderix
