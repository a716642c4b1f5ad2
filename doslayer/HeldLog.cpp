// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/HeldLog.h"

#include "doslayer/TerminalRestore.h"

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

namespace quorvel::doslayer {

HeldLog::HeldLog(DosFiles& files, DosHandle handle, std::size_t capacity)
    : files_(files), handle_(handle), held_(capacity) {
    const off_t position = lseek(handle, 0, SEEK_CUR);
    rlimit limit{};
    sizeLimit_ = getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                     ? static_cast<std::uint64_t>(limit.rlim_cur)
                     : std::numeric_limits<std::uint64_t>::max();
    if (position < 0) {
        atOnce_ = true;
        return;
    }
    written_ = reserved_ = static_cast<std::uint64_t>(position);
    HoldForEndingSignal(handle, held_.data(), &length_);
    holding_ = true;
}

HeldLog::~HeldLog() {
    if (holding_) {
        ReleaseEndingSignalHold();
    }
}

bool HeldLog::Reserve(std::uint64_t end) {
    // Past the file size limit a write fails, reserved or not; the reserve keeps the file's size.
    if (end > sizeLimit_) {
        return false;
    }
    const auto length = static_cast<off_t>(end - reserved_);
    if (fallocate(handle_, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(reserved_), length) != 0) {
        return false;
    }
    reserved_ = end;
    return true;
}

bool HeldLog::WriteHeld() {
    const BlockEndingSignals blocked; // the handler must not write these bytes a second time
    const auto length = static_cast<std::size_t>(length_);
    const WriteResult result = files_.WriteBlock(handle_, std::string_view(held_.data(), length));
    written_ += result.written;
    length_ = 0;
    return result.complete;
}

bool HeldLog::WriteAtOnce(std::string_view text) {
    const WriteResult result = files_.WriteBlock(handle_, text);
    written_ += result.written;
    return result.complete;
}

bool HeldLog::Write(std::string_view text) {
    if (atOnce_) {
        return WriteAtOnce(text);
    }
    if (static_cast<std::size_t>(length_) + text.size() > held_.size() && !WriteHeld()) {
        return false;
    }
    if (text.size() > held_.size()) {
        return WriteAtOnce(text);
    }
    const auto length = static_cast<std::size_t>(length_);
    if (written_ + length + text.size() > reserved_ && !Reserve(written_ + length + held_.size())) {
        // No room for more: what is held has its room; from here on each line goes out at once.
        atOnce_ = true;
        return WriteHeld() && WriteAtOnce(text);
    }
    std::memcpy(held_.data() + length, text.data(), text.size());
    // The bytes are in place before the length that lets the signal handler see them.
    std::atomic_signal_fence(std::memory_order_release);
    length_ = static_cast<sig_atomic_t>(length + text.size());
    return true;
}

bool HeldLog::Flush() {
    const bool complete = length_ == 0 || WriteHeld();
    // Room reserved past the end stays allocated to the file until it is cut off.
    if (reserved_ > written_ && ftruncate(handle_, static_cast<off_t>(written_)) == 0) {
        reserved_ = written_;
    }
    return complete;
}

} // namespace quorvel::doslayer
