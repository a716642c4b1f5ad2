// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder export-all writes into, held against other runs for the whole export. A folder that
// exists is locked (exclusively, see common/FolderLock.h) and written file by file; one that does
// not is made as a NewFolder: written under a hidden temporary name beside it and renamed into
// place by Finish, so that a killed export never leaves a half folder under the name. A second
// export-all or an import-all of the folder is refused while the lock is held, with
// FolderInUseText.

#include "common/NewFolder.h"
#include "common/UniqueFd.h"

#include <memory>
#include <string>
#include <unordered_set>

namespace quorvel::cli {

inline constexpr const char* FolderInUseText = "In use by another export-all or import-all";

class ExportFolder {
public:
    // Locks `dir`, or makes its parents and the temporary folder when it does not exist.
    // CliFailures name `dir`.
    explicit ExportFolder(const std::string& dir);

    // The names the folder held when it was locked (none for a new folder).
    const std::unordered_set<std::string>& Existing() const { return existing_; }

    // Where the file `name` is written now, and the name the user knows it by.
    std::string WritePath(const std::string& name) const;
    std::string ShownPath(const std::string& name) const;

    // Flushes the files to the disk and, for a new folder, renames it into place.
    void Finish();

private:
    std::string dir_;
    std::unordered_set<std::string> existing_;
    UniqueFd lock_;                        // an existing folder's
    std::unique_ptr<NewFolder> newFolder_; // a folder that did not exist
};

// Takes a shared lock on the folder import-all reads, so that no export-all changes it meanwhile;
// the lock lasts while `held` stays open. A folder that cannot be opened is left to the reads to
// report. CliFailure with FolderInUseText while an export-all writes there.
void LockImportFolder(const std::string& dir, UniqueFd& held);

} // namespace quorvel::cli
