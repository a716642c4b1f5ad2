#include "tamble/Files.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tamble {

File::~File() {
    Close();
}

bool File::OpenForReading(const std::string& path) {
    Close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return fd_ >= 0;
}

bool File::Create(const std::string& path) {
    Close();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

bool File::ReadExactly(std::span<std::byte> data) {
    while (!data.empty()) {
        const ssize_t got = ::read(fd_, data.data(), data.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        data = data.subspan(static_cast<std::size_t>(got));
    }
    return true;
}

bool File::Write(std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool File::Write(std::string_view text) {
    return Write(std::as_bytes(std::span(text)));
}

bool File::Close() {
    if (fd_ < 0) {
        return true;
    }
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
}

} // namespace tamble
