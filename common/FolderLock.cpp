// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FolderLock.h"

#include "common/IoError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace quorvel {

bool LockFolder(const std::string& path, LockMode mode, UniqueFd& held) {
    // An empty path stands for the current folder.
    held = UniqueFd(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!held.Valid()) {
        ThrowIoError(errno, path);
    }
    if (::flock(held.Get(), (mode == LockMode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0) {
        return true;
    }
    // Saved before Reset, because closing the descriptor may change errno.
    const int error = errno;
    held.Reset();
    // With LOCK_NB, flock reports a conflicting lock this way instead of waiting, so it is an
    // answer, not an error.
    if (error == EWOULDBLOCK) {
        return false;
    }
    ThrowIoError(error, path);
}

} // namespace quorvel
