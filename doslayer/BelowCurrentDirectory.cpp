// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/BelowCurrentDirectory.h"

#include "common/PathBelow.h"
#include "doslayer/DosPath.h"

#include <cerrno>
#include <fcntl.h>

namespace quorvel::doslayer {

// Resolves a DOS name to an open directory and a last element by running the shared walk on its
// POSIX form, then folds the walk's two kinds of failure into one DOS error. Test error before
// At(): after a failure the directory is not open, so At() gives the current directory.
int DirectoryBelow::At() const {
    return directory.Valid() ? directory.Get() : AT_FDCWD;
}

DirectoryBelow WalkBelowCurrentDirectory(std::string_view dosName) {
    // The walk starts at the current directory as the process holds it (AT_FDCWD).
    PathBelow below =
        WalkPathBelow(AT_FDCWD, PosixPath(dosName), MatchElementAt, MissingDirectories::Fail);
    DirectoryBelow result;
    if (below.refused) {
        result.error = DosErrorAccessDenied;
    } else if (below.errnoValue != 0) {
        result.error =
            below.errnoValue == ENOENT ? DosErrorPathNotFound : DosErrorFromErrno(below.errnoValue);
    } else {
        result.directory = std::move(below.directory);
        result.name = below.name;
    }
    return result;
}

} // namespace quorvel::doslayer
