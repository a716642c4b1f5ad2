// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Unbuffered files: every failed write shows at the write that failed, and everything written
// before it is already on disk.

#include "common/UniqueFd.h"

#include <cstddef>
#include <cstdint>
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

    // The size of the file opened, from the open's own status.
    std::uint64_t Size() const { return size_; }

    // True only when all of `data` was filled; a file that ends earlier gives false.
    bool ReadExactly(std::span<std::byte> data);

    // True only when every byte was written.
    bool Write(std::span<const std::byte> bytes);
    bool Write(std::string_view text);

    // True when the close reported no error. Closing a closed file is harmless.
    bool Close();

private:
    // Opens the DOS name only when it is a regular file, refused before it is opened when it is
    // none: a FIFO without a partner would wait forever. The exact name is tried first, so that
    // a name that exists as given costs no look-up of its spelling.
    bool OpenRegular(const std::string& path, int flags);

    UniqueFd fd_;
    std::uint64_t size_ = 0;
};

} // namespace quorvel::tamble
