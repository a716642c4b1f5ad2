// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/DosError.h"

#include "common/DataError.h"
#include "common/IoError.h"

#include <cerrno>
#include <string_view>

namespace quorvel::doslayer {

// Several errno values share one DOS number, so the result cannot be turned back into an errno.
// ENOENT gives file not found (2) here; DosFiles::FailErrno checks for a missing directory first
// and then reports path not found (3) itself.
DosError DosErrorFromErrno(int errnoValue) {
    switch (errnoValue) {
    case ENOENT:
        return DosErrorFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return DosErrorPathNotFound;
    case EMFILE:
    case ENFILE:
        return DosErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
        return DosErrorAccessDenied;
    case EBADF:
        return DosErrorInvalidHandle;
    case ENOMEM:
        return DosErrorNotEnoughMemory;
    case EINVAL:
        return DosErrorInvalidFunction;
    case EXDEV:
        return DosErrorNotSameDevice;
    case EROFS:
        return DosErrorWriteProtected;
    case ESPIPE:
        return DosErrorSeek;
    case EBUSY:
        return DosErrorSharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return DosErrorDiskFull;
    case EEXIST:
        return DosErrorFileExists;
    default:
        return DosErrorGeneralFailure;
    }
}

DosError DosErrorFromIoError(const IoError& error) {
    // Zero means no system error was recorded; passed to the table it would come out as general
    // failure (31).
    if (error.SystemError() != 0) {
        return DosErrorFromErrno(error.SystemError());
    }
    // The string_view compares characters, not pointers, and the whole message must match: any
    // added text turns end of file (38) into access denied (5).
    return std::string_view(error.what()) == ReadBeyondEndText ? DosErrorEndOfFile
                                                               : DosErrorAccessDenied;
}

} // namespace quorvel::doslayer
