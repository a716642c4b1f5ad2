// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/HeldOutput.h"

#include "common/FullTransfer.h"
#include "doslayer/TerminalRestore.h"

#include <atomic>
#include <cstring>
#include <span>

namespace quorvel::doslayer {

HeldOutput::HeldOutput(int fd, std::size_t capacity) : fd_(fd), held_(capacity) {
    // No put area: every character comes through xsputn or overflow, which raise the length only
    // once the bytes are in place, so that the signal handler never writes a byte not yet stored.
    HoldOutputForEndingSignal(fd, held_.data(), &length_);
}

HeldOutput::~HeldOutput() {
    WriteHeld();
    ReleaseOutputHold();
}

void HeldOutput::WriteHeld() {
    const BlockEndingSignals blocked; // the handler must not write these bytes a second time
    const auto length = static_cast<std::size_t>(length_);
    if (length != 0) {
        WriteFully(fd_, std::as_bytes(std::span(held_.data(), length)));
    }
    length_ = 0;
}

std::streamsize HeldOutput::xsputn(const char* text, std::streamsize count) {
    const auto size = static_cast<std::size_t>(count);
    auto length = static_cast<std::size_t>(length_);
    if (length + size > held_.size()) {
        WriteHeld();
        length = 0;
    }
    if (size > held_.size()) {
        WriteFully(fd_, std::as_bytes(std::span(text, size)));
        return count;
    }
    std::memcpy(held_.data() + length, text, size);
    std::atomic_signal_fence(std::memory_order_release);
    length_ = static_cast<sig_atomic_t>(length + size);
    return count;
}

HeldOutput::int_type HeldOutput::overflow(int_type character) {
    if (traits_type::eq_int_type(character, traits_type::eof())) {
        return traits_type::not_eof(character);
    }
    const char c = traits_type::to_char_type(character);
    xsputn(&c, 1);
    return character;
}

int HeldOutput::sync() {
    WriteHeld();
    return 0;
}

} // namespace quorvel::doslayer
