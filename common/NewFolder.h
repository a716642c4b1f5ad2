// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder of files that appears under its name only once it is complete. The files are written
// into a hidden temporary folder beside the destination, ".NAME.quorvel-new.XXXXXX", which Commit
// renames to the destination in one step; a program killed before then leaves at most that hidden
// folder, never a half-written folder under the name. A writer destroyed without Commit removes
// the temporary folder with its files, and so does the interrupt clean-up on SIGINT, SIGTERM or
// SIGHUP. Only files go into it: the removal takes its files and then the folder.
//
// The temporary folder holds an exclusive FolderLock from its creation on, and the rename carries
// the lock to the destination: a run that finds the new folder under its name finds it locked
// until the writer ends. The rename never replaces what has come to be at the destination
// meanwhile (another program's folder, even an empty one): Commit then fails, and the writer's
// end removes the temporary folder.
//
// A writer ended by kill -9 leaves its temporary folder behind. Each new folder removes those of
// its destination that are folders of this user, unchanged for a minute and locked by no one
// (the kernel dropped the lock of the writer that was killed); the minute keeps a folder that
// another run has only just made, and not yet locked, from being taken for one.

#include "common/InterruptCleanup.h"
#include "common/UniqueFd.h"

#include <string>

namespace quorvel {

// Commit's failure when the destination has come to exist.
inline constexpr const char* DestinationTakenText =
    "File exists (made by another program meanwhile; nothing was written to it)";

class NewFolder {
public:
    // Creates the temporary folder, with the permissions of a new folder, in the destination's
    // parent, which must exist. IoErrors name the destination.
    explicit NewFolder(const std::string& destination);
    NewFolder(const NewFolder&) = delete;
    NewFolder& operator=(const NewFolder&) = delete;
    ~NewFolder();

    // The temporary folder, where the files go.
    const std::string& Path() const { return temporary_; }

    // Renames the temporary folder to the destination and makes the rename durable; the files
    // must have been flushed already. IoError naming the destination: DestinationTakenText when
    // something is there now.
    void Commit();

private:
    std::string destination_;
    std::string temporary_;
    UniqueFd lock_;
    InterruptCleanupEntry cleanup_;
};

} // namespace quorvel
