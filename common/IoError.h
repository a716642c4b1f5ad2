// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exception for a failing call of the operating system on a file: the text the user sees in
// the error box ("File not found", "Disk full", ...), the path of the file and the errno value
// (0 where none applies: a read that found the file shorter than expected, a file that is too
// large or is no regular file). Malformed data is a DataError instead.

#include "common/FileFault.h"

#include <string>

namespace quorvel {

class IoError : public FileFault {
public:
    IoError(const std::string& text, std::string path, int systemError = 0)
        : FileFault(text, std::move(path)), systemError_(systemError) {}

    int SystemError() const { return systemError_; }

private:
    int systemError_;
};

// The text for an errno value: "File not found", "Invalid filename", "Too many open files",
// "File access denied", "Disk full", "Out of memory", otherwise "I/O error %d".
std::string IoErrorText(int errnoValue);

[[noreturn]] void ThrowIoError(int errnoValue, const std::string& path);

// A read of `path` that got fewer bytes than asked: the file is shorter than the program was told.
[[noreturn]] void ThrowReadBeyondEnd(const std::string& path);

} // namespace quorvel
