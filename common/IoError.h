#pragma once
// The one exception type for failing file operations in the editor core. Its text is the one the
// user sees in the error box ("File not found", "Disk full", ...), without the closing full stop.

#include <stdexcept>
#include <string>
#include <utility>

namespace quorvel {

class IoError : public std::runtime_error {
public:
    explicit IoError(const std::string& text) : std::runtime_error(text) {}
};

// An IoError met on a file that a command reads while it writes another (the loaded resource
// file during a save), so that the report names the file that failed and not the output.
class SourceFileError : public IoError {
public:
    SourceFileError(std::string path, const std::string& text)
        : IoError(text), path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The text for an errno value: "File not found", "Invalid filename", "Too many open files",
// "File access denied", "Disk full", "Out of memory", otherwise "I/O error %d".
std::string IoErrorText(int errnoValue);

[[noreturn]] void ThrowIoError(int errnoValue);

// A read that got fewer bytes than asked.
[[noreturn]] void ThrowReadBeyondEnd();

} // namespace quorvel
