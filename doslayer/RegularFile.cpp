#include "doslayer/RegularFile.h"

#include "doslayer/RetryOnSignal.h"

#include <fcntl.h>

namespace quorvel::doslayer {

namespace {

bool Acceptable(const struct stat& info, LinkRule links) {
    return S_ISREG(info.st_mode) && (links == LinkRule::Follow || info.st_nlink <= 1);
}

} // namespace

RegularFileOpen OpenRegularFile(int directory, const std::string& name, int flags, LinkRule links) {
    RegularFileOpen result;
    const bool refuseLinks = links == LinkRule::Refuse;
    struct stat before {};
    // Without following, a symbolic link is no regular file and so is refused here.
    if (fstatat(directory, name.c_str(), &before, refuseLinks ? AT_SYMLINK_NOFOLLOW : 0) == 0 &&
        !Acceptable(before, links)) {
        result.refusal = DosErrorAccessDenied;
        return result;
    }
    const int openFlags =
        flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (refuseLinks ? O_NOFOLLOW : 0);
    const int fd = RetryOnSignal([&] { return openat(directory, name.c_str(), openFlags, 0666); });
    if (fd < 0) {
        // ELOOP under O_NOFOLLOW: the name became a symbolic link. ENXIO: a FIFO without a
        // reader or a device without a driver took the name's place. Neither is a regular file.
        if ((refuseLinks && errno == ELOOP) || errno == ENXIO) {
            result.refusal = DosErrorAccessDenied;
        } else {
            result.errnoValue = errno;
        }
        return result;
    }
    result.fd = UniqueFd(fd);
    if (fstat(fd, &result.info) != 0) {
        result.errnoValue = errno;
    } else if (!Acceptable(result.info, links)) {
        result.refusal = DosErrorAccessDenied;
    } else if (const int status = fcntl(fd, F_GETFL);
               status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        result.errnoValue = errno;
    }
    if (result.refusal != 0 || result.errnoValue != 0) {
        result.fd.Reset();
    }
    return result;
}

} // namespace quorvel::doslayer
