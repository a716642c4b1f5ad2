// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes a file in place of another in one step: the bytes go to a uniquely named temporary file
// in the destination's directory, which Commit flushes to disk and renames over the destination.
// Until then the destination is untouched; a writer destroyed without Commit removes its
// temporary file, and so does the interrupt clean-up when the program is ended by a signal.
// A destination that is a symbolic link keeps the link and replaces its target, unless the writer
// asks for LinkRule::Refuse: such a link is then refused with SymbolicLinkText before anything is
// written, and the rename replaces the name itself, so that a link planted there meanwhile is
// replaced, never written through. A destination
// that exists and is not a regular file (a device, a FIFO, a socket, a directory, or a link to
// one) is refused with "Not a regular file" before anything is written.
//
// Every IoError it throws, also those of File(), names the destination as the caller gave it:
// neither the temporary file nor a link's target is a name the user chose.
//
// The temporary file is named ".NAME.quorvel-save.XXXXXX", so that a save can recognise the
// leftovers of an earlier one that was killed outright: each save removes those of its own
// destination that have not been written to for an hour.
//
// A writer of many files at once (an export of every entry) asks for Durability::Deferred: Commit
// then renames without flushing, and the constructor leaves the leftovers alone. The caller
// removes them once with RemoveStaleSaveLeftovers and flushes all its files in one step at the end
// with SyncFileSystem. Each file is still replaced only by a complete new one.

#include "common/BinaryFile.h"
#include "common/InterruptCleanup.h"
#include "common/RegularFile.h"

#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <span>
#include <string>

namespace quorvel {

// The refusal of a destination that is a symbolic link, under LinkRule::Refuse.
inline constexpr const char* SymbolicLinkText =
    "Is a symbolic link (not written through; remove it to write the file here)";

enum class Durability {
    Flushed,  // Commit flushes the file and the rename to the disk
    Deferred, // the caller flushes later, with SyncFileSystem
};

class AtomicFile {
public:
    explicit AtomicFile(const std::string& destination, Durability durability = Durability::Flushed,
                        LinkRule links = LinkRule::Follow);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    BinaryFile& File() { return file_; }

    void Commit();

private:
    Durability durability_;
    std::string destination_;
    std::string target_;
    std::string temporaryPath_;
    InterruptCleanupEntry cleanup_;
    BinaryFile file_;
};

// Writes `bytes` as the new file `path` for a writer of many files (Durability::Deferred): a name
// that holds nothing is created exclusively and written in place, without a temporary name and a
// rename. False, with nothing written, when something of that name exists already; the caller
// then replaces it with an AtomicFile. Should the write fail, the incomplete file is removed, and
// so it is when the program is ended by a signal. IoErrors name `path`.
bool WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes);
// The same for a file that `write` writes into the new file, from its start.
bool WriteNewFile(const std::string& path, const std::function<void(BinaryFile&)>& write);

// The unique characters that end a temporary file's name.
inline constexpr std::size_t TemporaryUniqueLength = 6;

// ".NAME.quorvel-save.", the start of the temporary file's name for a destination named NAME in
// its directory, with TemporaryUniqueLength unique characters after it. Every writer that puts a
// complete file in place of another names its temporary file this way, so that the housekeeping
// of saves knows the leftovers of all of them.
std::string TemporaryPrefix(const std::string& name);

// Makes a rename in `directory` ("" for the working one) durable. What was renamed is complete
// already, so a failure here is not reported. A relative `directory` is taken from the directory
// open as `base` (AT_FDCWD: the working one).
void SyncDirectory(const std::string& directory, int base = AT_FDCWD);

// Removes the leftovers of killed saves in `directory`, whatever their destination, that have not
// been written to for an hour. Housekeeping only: what cannot be listed or removed stays.
void RemoveStaleSaveLeftovers(const std::string& directory);

// Flushes to the disk everything written to the file system that holds `directory`. Throws
// IoError naming `directory` when it cannot.
void SyncFileSystem(const std::string& directory);

} // namespace quorvel
