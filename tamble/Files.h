// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Unbuffered files: every failed write shows at the write that failed, and everything written
// before it is already on disk.

#include "common/UniqueFd.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quorvel::tamble {

// An open file descriptor, closed when it goes. Only regular files are opened: a FIFO, a device
// or a link to one is refused, without blocking on it and without writing to it. Paths are DOS
// names: a backslash separates directories, and a name matches an existing file without regard
// to case, also when it is created (DOS has one file for "M.HOG" and "m.hog").
class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool OpenForReading(const std::string& path);
    // Creates the file, or empties an existing regular file (keeping that file's own name).
    bool Create(const std::string& path);

    // True only when all of `data` was filled; a file that ends earlier gives false.
    bool ReadExactly(std::span<std::byte> data);

    // True only when every byte was written.
    bool Write(std::span<const std::byte> bytes);
    bool Write(std::string_view text);

    // True when the close reported no error. Closing a closed file is harmless.
    bool Close();

private:
    // Opens the DOS name only when it is a regular file, refused before it is opened when it is
    // none: a FIFO without a partner would wait forever.
    bool OpenRegular(const std::string& path, int flags);

    UniqueFd fd_;
};

} // namespace quorvel::tamble
