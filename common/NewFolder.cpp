// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/NewFolder.h"

#include "common/AtomicFile.h"
#include "common/FolderLock.h"
#include "common/IoError.h"
#include "common/TextRoutines.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

constexpr std::string_view TemporaryMark = ".quorvel-new.";
// The characters mkdtemp puts in place of XXXXXX.
constexpr std::size_t UniqueLength = 6;
constexpr std::time_t LeftoverAge = 60;

// ".NAME.quorvel-new." with NAME cut so that the whole name fits in a directory entry.
std::string TemporaryFolderPrefix(const std::string& name) {
    const std::size_t room = NAME_MAX - 1 - TemporaryMark.size() - UniqueLength;
    return "." + name.substr(0, room) + std::string(TemporaryMark);
}

bool IsLeftover(int parent, const char* name, const std::string& prefix, std::time_t now) {
    const std::string_view entry(name);
    if (entry.size() != prefix.size() + UniqueLength || !entry.starts_with(prefix)) {
        return false;
    }
    struct stat info {};
    return ::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && now - info.st_mtime > LeftoverAge;
}

// Housekeeping only: what cannot be listed, locked or removed stays.
void RemoveLeftovers(const std::string& parent, const std::string& prefix) {
    DIR* folder = ::opendir(parent.empty() ? "." : parent.c_str());
    if (folder == nullptr) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        if (!IsLeftover(::dirfd(folder), entry->d_name, prefix, now)) {
            continue;
        }
        const std::string path = parent + entry->d_name;
        const UniqueFd held(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (held.Valid() && ::flock(held.Get(), LOCK_EX | LOCK_NB) == 0) {
            RemoveFolderOfFiles(path.c_str());
        }
    }
    ::closedir(folder);
}

unsigned NewFolderMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0777 & ~static_cast<unsigned>(mask);
}

} // namespace

NewFolder::NewFolder(const std::string& destination)
    : destination_(WithoutTrailingSlashes(destination)) {
    const std::string parent = DirectoryPart(destination_);
    const std::string prefix = TemporaryFolderPrefix(NamePart(destination_));
    RemoveLeftovers(parent, prefix);
    std::string pattern = parent + prefix + "XXXXXX";
    {
        const InterruptsHeld held;
        if (::mkdtemp(pattern.data()) == nullptr) {
            ThrowIoError(errno, destination);
        }
        temporary_ = pattern;
        cleanup_.WatchFolder(temporary_);
    }
    try {
        if (!LockFolder(temporary_, LockMode::Exclusive, lock_)) {
            // Made by mkdtemp a moment ago: no other program knows of it yet.
            ThrowIoError(EBUSY, destination);
        }
        if (::fchmod(lock_.Get(), NewFolderMode()) != 0) {
            ThrowIoError(errno, destination);
        }
    } catch (const IoError& error) {
        RemoveFolderOfFiles(temporary_.c_str());
        throw IoError(error.what(), destination, error.SystemError());
    }
}

NewFolder::~NewFolder() {
    // Removed before the clean-up forgets it: a signal in between finds it gone, not left over.
    if (!temporary_.empty()) {
        RemoveFolderOfFiles(temporary_.c_str());
    }
}

void NewFolder::Commit() {
    // RENAME_NOREPLACE: a plain rename would put the folder in place of an empty one that another
    // program has just made. File systems without it get the plain rename, which can replace
    // only an empty folder.
    int result =
        ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, destination_.c_str(), RENAME_NOREPLACE);
    if (result != 0 && errno == EINVAL) {
        result = ::rename(temporary_.c_str(), destination_.c_str());
    }
    if (result != 0) {
        if (errno == EEXIST || errno == ENOTEMPTY) {
            throw IoError(DestinationTakenText, destination_, errno);
        }
        ThrowIoError(errno, destination_);
    }
    cleanup_.Forget();
    temporary_.clear();
    SyncDirectory(DirectoryPart(destination_));
}

} // namespace quorvel
