// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file operations of quiltex and sunderix over POSIX files: handles, results instead of
// exceptions, and the last error of a failing call as a DOS error number, which the programs show
// on purpose, since their users and scripts know them by those numbers. Names are DOS names (see
// DosPath.h). A file this run holds open can be opened or created again only when neither use
// writes, the rule of DOS file sharing, kept because it is what stops a run from emptying or
// growing a file that it is reading or writing under another name. Only regular files
// are opened or created: a name that is a directory, a FIFO or a device is refused with access
// denied, without being opened for reading or writing.

#include "common/InterruptCleanup.h"
#include "common/RegularFile.h"
#include "doslayer/DosError.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace quorvel::doslayer {

using DosHandle = int;

// Open modes, written as DOS writes them: the access in the low two bits (0 read, 1 write, 2 both;
// 3 is invalid access). The sharing bits (4 to 6) are not read: the one rule above holds for every
// mode.
inline constexpr std::uint8_t OpenReadDenyNone = 0x40;
inline constexpr std::uint8_t OpenReadWriteDenyAll = 0x12;

// Flags of OpenOrCreateFile and CreateOrTruncateFile.
inline constexpr std::uint16_t CreateIfMissing = 0x100;
inline constexpr std::uint16_t RecreateIfExisting = 0x200;
inline constexpr std::uint16_t FailIfExisting = 0x400;

// Flags of CreateOrTruncateFile for names from outside input, so that no link leads the write to
// a file elsewhere; what they refuse is access denied, and a refused file keeps its bytes.
// RefuseLinkedFile: the name's last element must not be a symbolic link, and an existing file must
// have no other name (hard link). StayBelowCurrentDirectory, which includes it: the name must lie
// below the current directory (not absolute, no ".." element), and no directory on the way may be
// a symbolic link.
inline constexpr std::uint16_t RefuseLinkedFile = 0x800;
inline constexpr std::uint16_t StayBelowCurrentDirectory = 0x1000;

// Flag of CreateOrTruncateFile for a file that must not be lost to a failed write: an existing
// file is not emptied; the handle writes its replacement beside it under a hidden temporary name
// (".NAME.quorvel-save.XXXXXX"), which CommitFile flushes to the disk and puts in its place. A
// name that held nothing gets the new file at once. DiscardFile removes what the handle wrote, so
// an existing file keeps its bytes; handles neither committed nor discarded are discarded when the
// layer goes, and a hidden file is removed too when an ending signal stops the program (see
// common/InterruptCleanup.h). Until the commit the file to be replaced counts as open for writing
// under the handle: no other handle may open or replace it.
inline constexpr std::uint16_t ReplaceWhenComplete = 0x2000;

enum class ReadStatus { Data, EndOfFile, Failure };

struct ReadResult {
    ReadStatus status = ReadStatus::Failure;
    std::size_t count = 0; // bytes read: at least 1 for data unless none were asked for
};

struct WriteResult {
    bool failed = false; // nothing written, the error stored
    std::size_t written = 0;
    bool complete = false; // all bytes asked for were written
};

class DosFiles {
public:
    DosFiles() = default;
    ~DosFiles(); // closes what is still open
    DosFiles(const DosFiles&) = delete;
    DosFiles& operator=(const DosFiles&) = delete;

    DosError LastDosError() const { return lastDosError_; }
    void SetLastDosError(DosError error) { lastDosError_ = error; }

    // Opens an existing file; a directory cannot be opened (access denied).
    std::optional<DosHandle> OpenDosFile(std::string_view name, std::uint8_t mode);
    std::optional<DosHandle> OpenOrCreateFile(std::string_view name, std::uint16_t flags,
                                              std::uint8_t mode);
    // Creates the file, or empties an existing one (a name that matches it without regard to
    // case names it, and it keeps its own name); open for reading and writing.
    std::optional<DosHandle> CreateOrTruncateFile(std::string_view name, std::uint16_t flags);

    ReadResult ReadBlock(DosHandle handle, std::span<std::uint8_t> buffer);
    WriteResult WriteBlock(DosHandle handle, std::span<const std::uint8_t> bytes);
    WriteResult WriteBlock(DosHandle handle, std::string_view text);
    void CloseFile(DosHandle handle); // a failure is only recorded

    // For a handle created with ReplaceWhenComplete: closes it and gives the file its name; false,
    // with the error stored and the replacement removed, when that fails.
    bool CommitFile(DosHandle handle);
    // Closes it and removes what it wrote.
    void DiscardFile(DosHandle handle);
    // Whether an existing file waits for the handle's commit to be replaced.
    bool Replaces(DosHandle handle) const;

    // Where a ReplaceWhenComplete handle writes and what name it takes; the names live until its
    // commit or discard. Nothing for other handles.
    struct Replacement {
        int directory = 0; // or AT_FDCWD
        const char* written = nullptr;
        const char* target = nullptr;
    };
    std::optional<Replacement> ReplacementOf(DosHandle handle) const;

    std::optional<std::uint64_t> FileLength(DosHandle handle);
    // The length of a file opened by OpenDosFile, as the open's own status gave it: no call.
    std::uint64_t LengthWhenOpened(DosHandle handle) const;
    bool SeekFromStart(DosHandle handle, std::uint32_t offset);

private:
    struct OpenFile {
        dev_t device = 0;
        ino_t inode = 0;
        bool writes = false;
        // A file created anew is known to be no other open file; which file it is, is looked up
        // only when a later open compares with it.
        bool identified = true;
        std::uint64_t lengthWhenOpened = 0;
    };

    bool Fail(DosError error);
    bool FailErrno(int errnoValue, const std::string& path);
    bool SharingConflict(dev_t device, ino_t inode, bool writes);
    // Whether the open succeeded; the error stored when not.
    bool Opened(const RegularFileOpen& file, const std::string& path);
    // Empties a file that this run does not hold open under another handle.
    bool EmptyUnshared(const RegularFileOpen& file);
    DosHandle Keep(RegularFileOpen& file, bool writes);
    std::optional<DosHandle> OpenPath(const std::string& path, std::uint8_t mode);
    // Keeps a file that OpenPath or OpenDosFile opened, once the sharing rule allows it.
    std::optional<DosHandle> KeepOpened(RegularFileOpen& file, const std::string& path,
                                        bool writes);
    // The open flags of a DOS access mode; nothing, with the error stored, for an invalid one.
    std::optional<int> AccessFlags(std::uint8_t mode);
    bool CreateAnew(const std::string& path);

    // Creates the hidden file that will replace `existing` in the directory; its handle, or
    // nothing with the error stored.
    std::optional<DosHandle> CreateReplacement(int directory, const std::string& name,
                                               const RegularFileOpen& existing);
    // Creates a new file of the name, with O_EXCL: regular, empty, with one name, open nowhere
    // else; `walked` when the directory's listing notes it. Nothing, with errno set (EEXIST when
    // the name exists), when it cannot.
    std::optional<DosHandle> CreateExclusive(int directory, const std::string& name,
                                             std::uint16_t flags, bool walked);
    // Remembers what a ReplaceWhenComplete handle writes; `replaced`, the file that its commit
    // replaces, or nothing.
    void NotePending(DosHandle handle, int directory, std::string written, std::string target,
                     const struct stat* replaced);

    // A file written with ReplaceWhenComplete, until its commit or discard; it stays in place in
    // the map, where the interrupt clean-up watches its hidden file.
    struct PendingFile {
        UniqueFd directory;     // where it lies; not open for the current directory
        std::string written;    // the name the handle writes
        std::string target;     // the name it takes at the commit; empty when it has it already
        dev_t targetDevice = 0; // the file that the commit replaces, when there is one
        ino_t targetInode = 0;
        InterruptCleanupEntry cleanup; // of the hidden file
        int At() const;                // the directory, or AT_FDCWD
    };
    // Closes the file, flushed first when it replaces another, and gives it its name; false,
    // with the error stored, when that fails.
    bool Finish(DosHandle handle, const PendingFile& pending);

    DosError lastDosError_ = 0;
    std::map<DosHandle, OpenFile> open_;
    std::map<DosHandle, PendingFile> pending_;
};

} // namespace quorvel::doslayer
