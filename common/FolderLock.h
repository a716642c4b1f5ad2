// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An advisory lock on a folder, for programs that write or read many files of one folder and must
// not meet another run of themselves there halfway. The lock is taken on the folder itself
// (flock on a descriptor of the directory): nothing is created for it, so it leaves nothing
// behind, works on a folder only readable to the user, and goes with the folder when it is
// renamed. The kernel drops it when its holder ends, however it ends (kill -9 included).

#include "common/UniqueFd.h"

#include <string>

namespace quorvel {

enum class LockMode {
    Shared,    // readers: any number at once, none while a writer holds it
    Exclusive, // one writer, and no reader
};

// Opens the folder and takes the lock without waiting; the lock lasts while `held` stays open.
// False, with `held` closed, when another holder's lock excludes this one. IoError naming `path`
// when the folder cannot be opened or locked.
bool LockFolder(const std::string& path, LockMode mode, UniqueFd& held);

} // namespace quorvel
