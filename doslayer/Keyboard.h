// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key input of the DOS programs: wait for a key and take it, or look whether a key is waiting
// without taking it.

#include <istream>
#include <optional>
#include <termios.h>

namespace quorvel::doslayer {

inline constexpr int EscKey = 27;
// A key without a character code (an arrow or a function key, a terminal's escape sequence): 0, as
// DOS reports such a key. The programs only tell ESC from every other key, so it is simply not ESC.
inline constexpr int ExtendedKey = 0;
// What the end of the input counts as: a key that is not ESC.
inline constexpr int EndOfInputKey = -1;

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Waits for a key and takes it; its character code.
    virtual int WaitKey() = 0;
    // The key that is waiting, which stays waiting; nothing when no key is waiting.
    virtual std::optional<int> KeyWaiting() = 0;
};

// Keys from a file descriptor: raw single keys on a terminal (for as long as the object lives),
// the bytes as they come otherwise.
class FdKeyboard : public Keyboard {
public:
    explicit FdKeyboard(int fd);
    ~FdKeyboard() override;
    FdKeyboard(const FdKeyboard&) = delete;
    FdKeyboard& operator=(const FdKeyboard&) = delete;

    int WaitKey() override;
    std::optional<int> KeyWaiting() override;

private:
    int ReadKey();
    std::optional<unsigned char> ReadByte(int timeoutMs);

    int fd_;
    bool terminal_ = false;
    bool ended_ = false;
    std::optional<int> waiting_;
    std::optional<unsigned char> pushedBack_; // read after an ESC, the start of the next key
    termios saved_{};
};

// Keys from a stream that never blocks (a string, a file): each byte is a key.
class StreamKeyboard : public Keyboard {
public:
    explicit StreamKeyboard(std::istream& in) : in_(in) {}

    int WaitKey() override;
    std::optional<int> KeyWaiting() override;

private:
    std::istream& in_;
};

} // namespace quorvel::doslayer
