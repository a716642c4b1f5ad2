// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/DosFiles.h"

#include "common/AtomicFile.h"
#include "common/FullTransfer.h"
#include "common/RetryOnSignal.h"
#include "common/TextRoutines.h"
#include "doslayer/BelowCurrentDirectory.h"
#include "doslayer/DirectoryNames.h"
#include "doslayer/DosPath.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::doslayer {

namespace {

bool DirectoryOfExists(const std::string& path) {
    const std::string directory = DirectoryPart(path);
    struct stat info {};
    return stat(directory.empty() ? "." : directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Where a name to create lies: a directory (AT_FDCWD: the current one) and the name in it.
struct CreateTarget {
    UniqueFd held; // the directory when it was walked to
    int directory = AT_FDCWD;
    std::string name;
    DosError error = 0;
    bool walked = false; // below the current directory, whose listing notes what is created
    bool absent = false; // the directory's listing holds no entry of the name in any case
};

CreateTarget TargetOf(std::string_view dosName, bool stayBelow) {
    // On DOS a name to create that matches an existing file without regard to case is that
    // file: it is emptied and keeps its own name, and no second file appears beside it.
    if (!stayBelow) {
        return {UniqueFd(), AT_FDCWD, ResolveDosPath(dosName), 0, false, false};
    }
    DirectoryBelow below = WalkBelowCurrentDirectory(dosName);
    CreateTarget target{UniqueFd(), below.At(), below.name, below.error, true, false};
    if (below.error == 0) {
        // The listing first: a name that no entry has in any case, as each member of an archive
        // split into an empty folder, needs no look at the exact name, which only decides between
        // spellings the listing holds (an exact name wins over another case).
        const NameLookup lookup = LookUpWithoutCase(target.directory, below.name);
        if (lookup.listed && !lookup.match) {
            target.absent = true;
        } else if (lookup.match != below.name) {
            struct stat info {};
            const bool exact =
                fstatat(target.directory, below.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
            if (!exact && lookup.match) {
                target.name = *lookup.match;
            }
        }
    }
    target.held = std::move(below.directory);
    return target;
}

// The hidden name of the file that replaces `name` in its directory: the one every write of the
// suite that replaces a file gives its temporary file, so that a leftover of a killed run is
// known for what it is and the housekeeping of the saves removes it.
std::string ReplacementName(const std::string& name, unsigned attempt) {
    static constexpr char Characters[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::random_device random;
    std::string unique;
    for (std::size_t i = 0; i < TemporaryUniqueLength; ++i) {
        unique += Characters[(random() + attempt) % (sizeof Characters - 1)];
    }
    return DirectoryPart(name) + TemporaryPrefix(NamePart(name)) + unique;
}

} // namespace

int DosFiles::PendingFile::At() const {
    return directory.Valid() ? directory.Get() : AT_FDCWD;
}

DosFiles::~DosFiles() {
    for (const auto& entry : open_) {
        close(entry.first);
    }
    // Each hidden file is removed before its clean-up entry forgets it with the map.
    for (const auto& [handle, pending] : pending_) {
        unlinkat(pending.At(), pending.written.c_str(), 0);
    }
}

void DosFiles::NotePending(DosHandle handle, int directory, std::string written, std::string target,
                           const struct stat* replaced) {
    PendingFile& pending = pending_[handle];
    if (directory != AT_FDCWD) {
        pending.directory = UniqueFd(fcntl(directory, F_DUPFD_CLOEXEC, 0));
    }
    pending.written = std::move(written);
    pending.target = std::move(target);
    if (replaced != nullptr) {
        pending.targetDevice = replaced->st_dev;
        pending.targetInode = replaced->st_ino;
        // A file created anew under its own name stays when a signal ends the run, as far as it
        // came; a hidden one would only be a leftover.
        pending.cleanup.WatchAt(pending.At(), pending.written);
    }
}

std::optional<DosHandle> DosFiles::CreateReplacement(int directory, const std::string& name,
                                                     const RegularFileOpen& existing) {
    for (unsigned attempt = 0;; ++attempt) {
        const std::string written = ReplacementName(name, attempt);
        // No signal between the create and the clean-up's watch.
        const InterruptsHeld held;
        const int fd = RetryOnSignal([&] {
            return openat(directory, written.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        });
        if (fd < 0 && errno == EEXIST && attempt < 100) {
            continue;
        }
        if (fd < 0) {
            FailErrno(errno, name);
            return std::nullopt;
        }
        // The replacement has the permissions of the file it replaces.
        fchmod(fd, existing.info.st_mode & 07777);
        open_[fd] = OpenFile{0, 0, true, false};
        NotePending(fd, directory, written, name, &existing.info);
        return fd;
    }
}

std::optional<DosHandle> DosFiles::CreateExclusive(int directory, const std::string& name,
                                                   std::uint16_t flags, bool walked) {
    const int fd = RetryOnSignal([&] {
        return openat(directory, name.c_str(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    });
    if (fd < 0) {
        return std::nullopt;
    }
    if (walked) {
        NoteCreated(directory, name);
    }
    open_[fd] = OpenFile{0, 0, true, false};
    if ((flags & ReplaceWhenComplete) != 0) {
        NotePending(fd, directory, name, {}, nullptr);
    }
    return fd;
}

bool DosFiles::CommitFile(DosHandle handle) {
    const auto found = pending_.find(handle);
    open_.erase(handle);
    const bool finished = Finish(handle, found->second);
    if (!finished) {
        unlinkat(found->second.At(), found->second.written.c_str(), 0);
    }
    pending_.erase(found);
    return finished;
}

bool DosFiles::Finish(DosHandle handle, const PendingFile& pending) {
    // The rename may reach the disk before the file's bytes do: after a crash the file of before
    // would be found empty. A new file under its own name replaces nothing and needs no flush.
    const bool replaces = !pending.target.empty();
    if (replaces && RetryOnSignal([&] { return fsync(handle); }) != 0) {
        const int error = errno;
        close(handle);
        return Fail(DosErrorFromErrno(error));
    }
    if (close(handle) != 0) {
        return Fail(DosErrorFromErrno(errno));
    }
    if (!replaces) {
        return true;
    }
    if (renameat(pending.At(), pending.written.c_str(), pending.At(), pending.target.c_str()) !=
        0) {
        return Fail(DosErrorFromErrno(errno));
    }
    SyncDirectory(DirectoryPart(pending.target), pending.At());
    return true;
}

void DosFiles::DiscardFile(DosHandle handle) {
    const auto found = pending_.find(handle);
    unlinkat(found->second.At(), found->second.written.c_str(), 0);
    pending_.erase(found);
    open_.erase(handle);
    close(handle);
}

std::optional<DosFiles::Replacement> DosFiles::ReplacementOf(DosHandle handle) const {
    const auto found = pending_.find(handle);
    if (found == pending_.end() || found->second.target.empty()) {
        return std::nullopt;
    }
    return Replacement{found->second.At(), found->second.written.c_str(),
                       found->second.target.c_str()};
}

bool DosFiles::Replaces(DosHandle handle) const {
    const auto found = pending_.find(handle);
    return found != pending_.end() && !found->second.target.empty();
}

bool DosFiles::Fail(DosError error) {
    lastDosError_ = error;
    return false;
}

bool DosFiles::FailErrno(int errnoValue, const std::string& path) {
    // A missing directory on the way is "path not found" on DOS; POSIX says ENOENT for both.
    if (errnoValue == ENOENT && !path.empty() && !DirectoryOfExists(path)) {
        return Fail(DosErrorPathNotFound);
    }
    return Fail(DosErrorFromErrno(errnoValue));
}

bool DosFiles::SharingConflict(dev_t device, ino_t inode, bool writes) {
    // A file that a pending replacement will take the place of is held by that handle, as it was
    // when the file itself was emptied and written: whatever this run wrote to it now would be
    // lost at the commit.
    const bool replaced = std::any_of(pending_.begin(), pending_.end(), [&](const auto& entry) {
        const PendingFile& pending = entry.second;
        return !pending.target.empty() && pending.targetDevice == device &&
               pending.targetInode == inode;
    });
    return replaced || std::any_of(open_.begin(), open_.end(), [&](auto& entry) {
               OpenFile& file = entry.second;
               if (!file.identified) {
                   struct stat info {};
                   if (fstat(entry.first, &info) == 0) {
                       file.device = info.st_dev;
                       file.inode = info.st_ino;
                       file.identified = true;
                   }
               }
               return file.identified && file.device == device && file.inode == inode &&
                      (writes || file.writes);
           });
}

bool DosFiles::Opened(const RegularFileOpen& file, const std::string& path) {
    if (file.refused) {
        return Fail(DosErrorAccessDenied);
    }
    if (file.errnoValue != 0) {
        return FailErrno(file.errnoValue, path);
    }
    return true;
}

bool DosFiles::EmptyUnshared(const RegularFileOpen& file) {
    if (SharingConflict(file.info.st_dev, file.info.st_ino, true)) {
        return Fail(DosErrorSharingViolation);
    }
    // A file that is empty already (a new one among them) needs no truncation, which on some
    // file systems also marks the file for a flush of its data when it is closed.
    if (file.info.st_size != 0 && RetryOnSignal([&] { return ftruncate(file.fd.Get(), 0); }) != 0) {
        return Fail(DosErrorFromErrno(errno));
    }
    return true;
}

DosHandle DosFiles::Keep(RegularFileOpen& file, bool writes) {
    const DosHandle handle = file.fd.Release();
    open_[handle] = OpenFile{file.info.st_dev, file.info.st_ino, writes, true};
    return handle;
}

std::optional<int> DosFiles::AccessFlags(std::uint8_t mode) {
    switch (mode & 3) {
    case 0:
        return O_RDONLY;
    case 1:
        return O_WRONLY;
    case 2:
        return O_RDWR;
    default:
        Fail(DosErrorInvalidAccess);
        return std::nullopt;
    }
}

std::optional<DosHandle> DosFiles::KeepOpened(RegularFileOpen& file, const std::string& path,
                                              bool writes) {
    if (!Opened(file, path)) {
        return std::nullopt;
    }
    if (SharingConflict(file.info.st_dev, file.info.st_ino, writes)) {
        Fail(DosErrorSharingViolation);
        return std::nullopt;
    }
    const DosHandle handle = Keep(file, writes);
    open_[handle].lengthWhenOpened = static_cast<std::uint64_t>(file.info.st_size);
    return handle;
}

std::optional<DosHandle> DosFiles::OpenPath(const std::string& path, std::uint8_t mode) {
    const auto flags = AccessFlags(mode);
    if (!flags) {
        return std::nullopt;
    }
    RegularFileOpen file = OpenRegularFile(AT_FDCWD, path, *flags, LinkRule::Follow);
    return KeepOpened(file, path, *flags != O_RDONLY);
}

std::optional<DosHandle> DosFiles::OpenDosFile(std::string_view name, std::uint8_t mode) {
    const auto flags = AccessFlags(mode);
    if (!flags) {
        return std::nullopt;
    }
    RegularFileOpen file = OpenExistingDosFile(name, *flags);
    // The name the errors are judged by (a missing directory or file) is the one resolved.
    const std::string path = file.fd.Valid() ? PosixPath(name) : ResolveDosPath(name);
    return KeepOpened(file, path, *flags != O_RDONLY);
}

bool DosFiles::CreateAnew(const std::string& path) {
    const RegularFileOpen file =
        OpenRegularFile(AT_FDCWD, path, O_WRONLY | O_CREAT, LinkRule::Follow);
    return Opened(file, path) && EmptyUnshared(file);
}

std::optional<DosHandle> DosFiles::OpenOrCreateFile(std::string_view name, std::uint16_t flags,
                                                    std::uint8_t mode) {
    // An existing file that matches without regard to case is the file meant (see TargetOf).
    const std::string path = ResolveDosPath(name);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        const int error = errno;
        if (error != ENOENT || !DirectoryOfExists(path)) {
            FailErrno(error, path);
            return std::nullopt;
        }
        if ((flags & CreateIfMissing) == 0) {
            Fail(DosErrorFileNotFound);
            return std::nullopt;
        }
        if (!CreateAnew(path)) {
            return std::nullopt;
        }
    } else if ((flags & CreateIfMissing) != 0 && (flags & FailIfExisting) != 0) {
        Fail(DosErrorFileExists);
        return std::nullopt;
    } else if ((flags & RecreateIfExisting) != 0 && !CreateAnew(path)) {
        return std::nullopt;
    }
    return OpenPath(path, mode);
}

std::optional<DosHandle> DosFiles::CreateOrTruncateFile(std::string_view name,
                                                        std::uint16_t flags) {
    const CreateTarget target = TargetOf(name, (flags & StayBelowCurrentDirectory) != 0);
    if (target.error != 0) {
        Fail(target.error);
        return std::nullopt;
    }
    const LinkRule links = (flags & (RefuseLinkedFile | StayBelowCurrentDirectory)) != 0
                               ? LinkRule::Refuse
                               : LinkRule::Follow;
    if ((flags & FailIfExisting) != 0) {
        struct stat info {};
        const int follow = links == LinkRule::Refuse ? AT_SYMLINK_NOFOLLOW : 0;
        if (fstatat(target.directory, target.name.c_str(), &info, follow) == 0) {
            Fail(DosErrorFileExists);
            return std::nullopt;
        }
        if (errno != ENOENT) {
            FailErrno(errno, target.name);
            return std::nullopt;
        }
    }
    if (target.absent && (flags & FailIfExisting) == 0) {
        // With O_EXCL what is opened is a new file: regular, empty, with one name, open nowhere
        // else, so it needs neither the checks of an existing file nor emptying, nor a status. An
        // entry of the name that appeared since the listing was read (EEXIST) goes the way of an
        // existing one.
        if (const auto fd = CreateExclusive(target.directory, target.name, flags, target.walked)) {
            return fd;
        }
        if (errno != EEXIST) {
            FailErrno(errno, target.name);
            return std::nullopt;
        }
    }
    if ((flags & ReplaceWhenComplete) != 0) {
        // The existing file is only looked at: it must be one this layer may replace, and one
        // this run does not hold open.
        const RegularFileOpen existing =
            OpenRegularFile(target.directory, target.name, O_RDONLY, links);
        if (existing.errnoValue == ENOENT && DirectoryOfExists(target.name)) {
            const auto fd = CreateExclusive(target.directory, target.name, flags, target.walked);
            if (!fd) {
                FailErrno(errno, target.name);
            }
            return fd;
        }
        if (!Opened(existing, target.name)) {
            return std::nullopt;
        }
        if (SharingConflict(existing.info.st_dev, existing.info.st_ino, true)) {
            Fail(DosErrorSharingViolation);
            return std::nullopt;
        }
        return CreateReplacement(target.directory, target.name, existing);
    }
    RegularFileOpen file = OpenRegularFile(target.directory, target.name, O_RDWR | O_CREAT, links);
    if (!Opened(file, target.name)) {
        return std::nullopt;
    }
    if (target.walked) {
        NoteCreated(target.directory, target.name);
    }
    if (!EmptyUnshared(file)) {
        return std::nullopt;
    }
    return Keep(file, true);
}

ReadResult DosFiles::ReadBlock(DosHandle handle, std::span<std::uint8_t> buffer) {
    if (buffer.empty()) {
        return {ReadStatus::Data, 0};
    }
    const ssize_t n = RetryOnSignal([&] { return read(handle, buffer.data(), buffer.size()); });
    if (n < 0) {
        Fail(DosErrorFromErrno(errno));
        return {ReadStatus::Failure, 0};
    }
    if (n == 0) {
        return {ReadStatus::EndOfFile, 0};
    }
    return {ReadStatus::Data, static_cast<std::size_t>(n)};
}

WriteResult DosFiles::WriteBlock(DosHandle handle, std::span<const std::uint8_t> bytes) {
    const Transfer written = WriteFully(handle, std::as_bytes(bytes));
    if (written.done < bytes.size()) {
        // DOS itself reports no error for a write that stores fewer bytes than asked; here the
        // system's reason is kept, and a full disk (ENOSPC, or a write that stores nothing) is
        // DOS error 39, disk full.
        Fail(written.errnoValue != 0 ? DosErrorFromErrno(written.errnoValue) : DosErrorDiskFull);
        return {written.done == 0, written.done, false};
    }
    return {false, written.done, true};
}

WriteResult DosFiles::WriteBlock(DosHandle handle, std::string_view text) {
    return WriteBlock(handle,
                      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void DosFiles::CloseFile(DosHandle handle) {
    open_.erase(handle);
    if (close(handle) != 0) {
        Fail(DosErrorFromErrno(errno));
    }
}

std::optional<std::uint64_t> DosFiles::FileLength(DosHandle handle) {
    // Every file this layer opens is a regular file, whose end lies at its size: one call, and
    // the file position stays where it is.
    struct stat info {};
    if (fstat(handle, &info) != 0) {
        Fail(DosErrorFromErrno(errno));
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

std::uint64_t DosFiles::LengthWhenOpened(DosHandle handle) const {
    const auto found = open_.find(handle);
    return found == open_.end() ? 0 : found->second.lengthWhenOpened;
}

bool DosFiles::SeekFromStart(DosHandle handle, std::uint32_t offset) {
    if (lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0) {
        return Fail(DosErrorFromErrno(errno));
    }
    return true;
}

} // namespace quorvel::doslayer
