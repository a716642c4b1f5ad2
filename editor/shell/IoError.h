#pragma once
// The one exception type for failing file operations in the editor core. Its text is the one the
// user sees in the error box ("File not found", "Disk full", ...), without the closing full stop.

#include <stdexcept>
#include <string>

namespace quorvel {

class IoError : public std::runtime_error {
public:
    explicit IoError(const std::string& text) : std::runtime_error(text) {}
};

// The text for an errno value: "File not found", "Invalid filename", "Too many open files",
// "File access denied", "Disk full", "Out of memory", otherwise "I/O error %d".
std::string IoErrorText(int errnoValue);

[[noreturn]] void ThrowIoError(int errnoValue);

// A read that got fewer bytes than asked.
[[noreturn]] void ThrowReadBeyondEnd();

} // namespace quorvel
