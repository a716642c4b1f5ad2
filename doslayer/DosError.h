// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DOS error numbers, as the DOS programs show them after "Error code: ", and the one table that
// maps the system's errno values onto them.

#include <cstdint>

namespace quorvel {
class IoError;
}

namespace quorvel::doslayer {

using DosError = std::uint16_t;

inline constexpr DosError DosErrorInvalidFunction = 1;
inline constexpr DosError DosErrorFileNotFound = 2;
inline constexpr DosError DosErrorPathNotFound = 3;
inline constexpr DosError DosErrorTooManyOpenFiles = 4;
inline constexpr DosError DosErrorAccessDenied = 5;
inline constexpr DosError DosErrorInvalidHandle = 6;
inline constexpr DosError DosErrorNotEnoughMemory = 8;
inline constexpr DosError DosErrorInvalidAccess = 12;
inline constexpr DosError DosErrorNotSameDevice = 17;
inline constexpr DosError DosErrorWriteProtected = 19;
inline constexpr DosError DosErrorSeek = 25;
inline constexpr DosError DosErrorGeneralFailure = 31;
inline constexpr DosError DosErrorSharingViolation = 32;
inline constexpr DosError DosErrorEndOfFile = 38; // a read reached the end of the file
inline constexpr DosError DosErrorDiskFull = 39;
inline constexpr DosError DosErrorFileExists = 0x50;

// The DOS error for an errno value; one that DOS has no counterpart for is a general failure.
DosError DosErrorFromErrno(int errnoValue);

// The DOS error for a failure of the common file layer: its errno value when it has one; a file
// that ended early is the end of the file; the one without a system error left is a name that is
// no regular file, refused as DOS refuses a directory (access denied).
DosError DosErrorFromIoError(const IoError& error);

} // namespace quorvel::doslayer
