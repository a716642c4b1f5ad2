// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/IoError.h"

#include "common/DataError.h"

#include <cerrno>

namespace quorvel {

std::string IoErrorText(int errnoValue) {
    // Several errno values share one text, so the text alone does not tell the cause; ThrowIoError
    // therefore keeps the number in the exception too.
    switch (errnoValue) {
    case ENOENT:
    case ENOTDIR:
        return "File not found";
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return "Invalid filename";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
        return "File access denied";
    case ENODEV:
    case ENXIO:
        return "Invalid drive";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "Disk full";
    case ENOMEM:
        return "Out of memory";
    default:
        // Keeps the number visible for values without a text of their own: 5 gives "I/O error 5".
        return "I/O error " + std::to_string(errnoValue);
    }
}

void ThrowIoError(int errnoValue, const std::string& path) {
    throw IoError(IoErrorText(errnoValue), path, errnoValue);
}

void ThrowReadBeyondEnd(const std::string& path) {
    // No errno is passed, so SystemError() is 0: the read came up short without a failing call.
    throw IoError(ReadBeyondEndText, path);
}

} // namespace quorvel
