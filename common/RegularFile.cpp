// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RegularFile.h"

#include "common/RetryOnSignal.h"

#include <fcntl.h>

namespace quorvel {

namespace {

bool Acceptable(const struct stat& info, LinkRule links) {
    return S_ISREG(info.st_mode) && (links == LinkRule::Follow || info.st_nlink <= 1);
}

} // namespace

RegularFileOpen OpenRegularFile(int directory, const std::string& name, int flags, LinkRule links) {
    RegularFileOpen result;
    const bool refuseLinks = links == LinkRule::Refuse;
    // Without following, a symbolic link is no regular file and so is refused here.
    if (fstatat(directory, name.c_str(), &result.info, refuseLinks ? AT_SYMLINK_NOFOLLOW : 0) ==
            0 &&
        !Acceptable(result.info, links)) {
        result.refused = true;
        return result;
    }
    result.info = {};
    const int openFlags =
        flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (refuseLinks ? O_NOFOLLOW : 0);
    const int fd = RetryOnSignal([&] { return openat(directory, name.c_str(), openFlags, 0666); });
    if (fd < 0) {
        // ELOOP under O_NOFOLLOW: the name became a symbolic link. ENXIO: a FIFO without a
        // reader or a device without a driver took the name's place. Neither is a regular file.
        if ((refuseLinks && errno == ELOOP) || errno == ENXIO) {
            result.refused = true;
        } else {
            result.errnoValue = errno;
        }
        return result;
    }
    result.fd = UniqueFd(fd);
    if (fstat(fd, &result.info) != 0) {
        result.errnoValue = errno;
    } else if (!Acceptable(result.info, links)) {
        result.refused = true;
    }
    if (result.refused || result.errnoValue != 0) {
        result.fd.Reset();
    }
    return result;
}

} // namespace quorvel
