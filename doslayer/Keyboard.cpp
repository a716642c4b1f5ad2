// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/Keyboard.h"

#include "common/RetryOnSignal.h"
#include "doslayer/TerminalRestore.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace quorvel::doslayer {

namespace {

// A terminal sends the bytes of one key together; a lone ESC is the ESC key.
constexpr int SequenceGapMs = 30;

} // namespace

FdKeyboard::FdKeyboard(int fd) : fd_(fd) {
    termios modes{};
    if (isatty(fd) && tcgetattr(fd, &modes) == 0) {
        terminal_ = true;
        termios raw = modes;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        RememberTerminalModes(fd, modes, raw);
        tcsetattr(fd, TCSANOW, &raw);
        saved_ = modes;
    }
}

FdKeyboard::~FdKeyboard() {
    if (terminal_) {
        tcsetattr(fd_, TCSANOW, &saved_);
        ForgetTerminalModes();
    }
}

std::optional<unsigned char> FdKeyboard::ReadByte(int timeoutMs) {
    if (pushedBack_) {
        const unsigned char byte = *pushedBack_;
        pushedBack_.reset();
        return byte;
    }
    if (ended_) {
        return std::nullopt;
    }
    // A stop and continue (Ctrl+Z, fg) during the wait redraws the screen, and the wait goes on.
    pollfd p[2] = {{fd_, POLLIN, 0}, {ContinuedNotice(), POLLIN, 0}};
    for (;;) {
        const int ready = RetryOnSignal([&] { return poll(p, 2, timeoutMs); });
        if (ready <= 0) {
            return std::nullopt;
        }
        if (p[1].revents != 0) {
            RedrawIfContinued();
            p[1].revents = 0;
        }
        if (p[0].revents != 0) {
            break;
        }
    }
    unsigned char byte = 0;
    const ssize_t n = RetryOnSignal([&] { return read(fd_, &byte, 1); });
    if (n != 1) {
        ended_ = true;
        return std::nullopt;
    }
    return byte;
}

int FdKeyboard::ReadKey() {
    const auto first = ReadByte(-1);
    if (!first) {
        return EndOfInputKey;
    }
    if (!terminal_ || *first != EscKey) {
        return *first;
    }
    // ESC [ ... final byte and ESC O x are one key without a character. An ESC followed by
    // anything else is the ESC key, and what follows it is the next key: a fast ESC and a key
    // typed after it arrive together, and ESC must still end the run.
    const auto second = ReadByte(SequenceGapMs);
    if (!second) {
        return EscKey;
    }
    if (*second != '[' && *second != 'O') {
        pushedBack_ = second;
        return EscKey;
    }
    if (*second == '[') {
        while (const auto next = ReadByte(SequenceGapMs)) {
            if (*next >= 0x40 && *next <= 0x7E) {
                break;
            }
        }
    } else if (*second == 'O') {
        ReadByte(SequenceGapMs);
    }
    return ExtendedKey;
}

int FdKeyboard::WaitKey() {
    if (waiting_) {
        const int key = *waiting_;
        waiting_.reset();
        return key;
    }
    return ReadKey();
}

std::optional<int> FdKeyboard::KeyWaiting() {
    if (!waiting_ && pushedBack_) {
        waiting_ = ReadKey();
    } else if (!waiting_ && !ended_) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 0) > 0) {
            waiting_ = ReadKey();
        }
    }
    return waiting_;
}

int StreamKeyboard::WaitKey() {
    const int c = in_.get();
    return c == std::istream::traits_type::eof() ? EndOfInputKey : c;
}

std::optional<int> StreamKeyboard::KeyWaiting() {
    const int c = in_.peek();
    if (c == std::istream::traits_type::eof()) {
        return std::nullopt;
    }
    return c;
}

} // namespace quorvel::doslayer
