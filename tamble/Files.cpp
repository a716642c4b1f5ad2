#include "tamble/Files.h"

#include "doslayer/DosPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::tamble {

File::~File() {
    Close();
}

bool File::OpenRegular(const std::string& path, int flags) {
    Close();
    const std::string resolved = doslayer::ResolveDosPath(path);
    fd_ = ::open(resolved.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        return false;
    }
    struct stat info {};
    const int statusFlags = ::fcntl(fd_, F_GETFL);
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || statusFlags < 0 ||
        ::fcntl(fd_, F_SETFL, statusFlags & ~O_NONBLOCK) != 0) {
        Close();
        return false;
    }
    return true;
}

bool File::OpenForReading(const std::string& path) {
    return OpenRegular(path, O_RDONLY);
}

bool File::Create(const std::string& path) {
    // Emptied only once it is known to be a regular file: O_TRUNC would act before the check.
    if (!OpenRegular(path, O_WRONLY | O_CREAT)) {
        return false;
    }
    if (::ftruncate(fd_, 0) != 0) {
        Close();
        return false;
    }
    return true;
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

} // namespace quorvel::tamble
