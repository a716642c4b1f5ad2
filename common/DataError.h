// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exception for malformed data: bytes that do not hold what their layout says. Its text names
// the fault ("Read beyond end of file", "Bitmap X has an invalid compressed size", ...) without
// the closing full stop; its path is the file whose data is bad where the thrower knows it, else
// empty (bytes handed in, a replacement held in memory): the caller then names the file it read.
// Failures of the operating system are IoError instead.

#include "common/FileFault.h"

#include <string>

namespace quorvel {

class DataError : public FileFault {
public:
    explicit DataError(const std::string& text, std::string path = {})
        : FileFault(text, std::move(path)) {}
};

inline constexpr const char* ReadBeyondEndText = "Read beyond end of file";

} // namespace quorvel
