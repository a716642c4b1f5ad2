#pragma once
// The exception for malformed data: a file whose bytes do not hold what their layout says. Its
// text names the fault ("Read beyond end of file", "Bitmap X has an invalid compressed size", ...)
// without the closing full stop; the caller knows which file it read and adds that where it is
// shown. Failures of the operating system are IoError instead.

#include <stdexcept>
#include <string>

namespace quorvel {

class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& text) : std::runtime_error(text) {}
};

inline constexpr const char* ReadBeyondEndText = "Read beyond end of file";

} // namespace quorvel
