// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AtomicFile.h"

#include "common/IoError.h"
#include "common/TextRoutines.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

constexpr std::string_view TemporaryMark = ".quorvel-save.";
// A running save keeps writing its temporary file: a resource file of tens of megabytes takes
// seconds. One left unmodified for an hour belongs to a program that was killed; should it belong
// to one stopped for that long instead, that save's rename fails and its destination stays intact.
constexpr std::time_t LeftoverAge = 60 * 60;

std::string RenameTarget(const std::string& path) {
    if (path.empty()) {
        ThrowIoError(ENOENT, path);
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr) {
            return resolved;
        }
    }
    return path;
}

// The rename would put a regular file where a device or a FIFO was (and fail on a directory only
// after the whole file had been written).
std::string WritableTarget(const std::string& destination, LinkRule links) {
    struct stat info {};
    if (links == LinkRule::Refuse) {
        if (destination.empty()) {
            ThrowIoError(ENOENT, destination);
        }
        if (::lstat(destination.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            throw IoError(SymbolicLinkText, destination);
        }
    }
    std::string target = links == LinkRule::Refuse ? destination : RenameTarget(destination);
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        throw IoError("Not a regular file", destination);
    }
    return target;
}

// The permissions of the file replaced, else the usual ones of a new file.
unsigned NewFileMode(const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        return info.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~static_cast<unsigned>(mask);
}

// ".NAME.quorvel-save.XXXXXX" for any NAME.
bool IsAnyLeftoverName(std::string_view name) {
    const auto isUnique = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    const std::size_t tail = TemporaryMark.size() + TemporaryUniqueLength;
    return name.size() > tail + 1 && name.front() == '.' &&
           name.substr(name.size() - tail, TemporaryMark.size()) == TemporaryMark &&
           std::all_of(name.end() - TemporaryUniqueLength, name.end(), isUnique);
}

bool IsLeftoverName(std::string_view name, const std::string& prefix) {
    return name.size() == prefix.size() + TemporaryUniqueLength && name.starts_with(prefix) &&
           IsAnyLeftoverName(name);
}

// Housekeeping only: whatever cannot be listed or removed stays.
template <typename IsLeftover>
void RemoveStaleLeftovers(const std::string& directory, IsLeftover&& isLeftover) {
    DIR* folder = ::opendir(directory.empty() ? "." : directory.c_str());
    if (folder == nullptr) {
        return;
    }
    const int descriptor = ::dirfd(folder);
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        struct stat info {};
        if (isLeftover(std::string_view(entry->d_name)) &&
            ::fstatat(descriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && now - info.st_mtime > LeftoverAge) {
            ::unlinkat(descriptor, entry->d_name, 0);
        }
    }
    ::closedir(folder);
}

// Its errors name the destination: the temporary file is no file the caller knows of.
BinaryFile CreateTemporary(const std::string& destination, const std::string& target,
                           Durability durability, std::string& temporaryPath,
                           InterruptCleanupEntry& cleanup) {
    // A hidden name beside the destination, so the rename never crosses file systems.
    const std::string directory = DirectoryPart(target);
    const std::string prefix = TemporaryPrefix(NamePart(target));
    if (durability == Durability::Flushed) {
        RemoveStaleLeftovers(directory,
                             [&](std::string_view name) { return IsLeftoverName(name, prefix); });
    }
    const InterruptsHeld held;
    BinaryFile file = BinaryFile::CreateUnique(directory + prefix, temporaryPath, destination);
    cleanup.Watch(temporaryPath);
    return file;
}

} // namespace

void SyncDirectory(const std::string& directory, int base) {
    const int descriptor = ::openat(base, directory.empty() ? "." : directory.c_str(),
                                    O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// NAME is cut so that the whole name fits in a directory entry. Names alike in all the bytes kept
// share the prefix and take each other's stale leftovers, which is harmless.
std::string TemporaryPrefix(const std::string& name) {
    const std::size_t room = NAME_MAX - 1 - TemporaryMark.size() - TemporaryUniqueLength;
    return "." + name.substr(0, room) + std::string(TemporaryMark);
}

AtomicFile::AtomicFile(const std::string& destination, Durability durability, LinkRule links)
    : durability_(durability), destination_(destination),
      target_(WritableTarget(destination, links)),
      file_(CreateTemporary(destination_, target_, durability_, temporaryPath_, cleanup_)) {
    try {
        file_.SetMode(NewFileMode(target_));
    } catch (...) {
        ::unlink(temporaryPath_.c_str());
        throw;
    }
}

AtomicFile::~AtomicFile() {
    // Removed before the clean-up forgets it: a signal in between finds it gone, not left over.
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
    }
}

void AtomicFile::Commit() {
    if (durability_ == Durability::Flushed) {
        file_.Sync();
    }
    file_.Close();
    if (::rename(temporaryPath_.c_str(), target_.c_str()) != 0) {
        ThrowIoError(errno, destination_);
    }
    cleanup_.Forget();
    temporaryPath_.clear();
    if (durability_ == Durability::Flushed) {
        SyncDirectory(DirectoryPart(target_));
    }
}

bool WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    return WriteNewFile(path, [&](BinaryFile& file) { file.Write(bytes); });
}

bool WriteNewFile(const std::string& path, const std::function<void(BinaryFile&)>& write) {
    InterruptCleanupEntry cleanup;
    std::optional<BinaryFile> file;
    {
        const InterruptsHeld held;
        try {
            // The new file's permissions are the usual ones, 0666 less the umask.
            file.emplace(BinaryFile::CreateNew(path, 0666));
        } catch (const IoError& error) {
            if (error.SystemError() == EEXIST) {
                return false;
            }
            throw;
        }
        cleanup.Watch(path);
    }
    try {
        write(*file);
        file->Close();
    } catch (...) {
        // Removed before the clean-up forgets it: a signal in between finds it gone.
        ::unlink(path.c_str());
        throw;
    }
    return true;
}

void RemoveStaleSaveLeftovers(const std::string& directory) {
    RemoveStaleLeftovers(directory, IsAnyLeftoverName);
}

void SyncFileSystem(const std::string& directory) {
    const int descriptor =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        ThrowIoError(errno, directory);
    }
    const int result = ::syncfs(descriptor);
    const int error = errno;
    ::close(descriptor);
    if (result != 0) {
        ThrowIoError(error, directory);
    }
}

} // namespace quorvel
