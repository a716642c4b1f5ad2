// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/ExportFolder.h"

#include "common/AtomicFile.h"
#include "common/FolderLock.h"
#include "common/IoError.h"
#include "common/TextRoutines.h"
#include "quorvel-cli/CliSupport.h"
#include "quorvel-cli/FilePaths.h"

#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>

namespace quorvel::cli {

namespace {

[[noreturn]] void RefuseAsNoDirectory(const std::string& dir) {
    throw CliFailure(dir, "Not a directory");
}

// Makes the directory, and those it lies in, unless it exists. Errors name `shown`, the folder
// the user asked for.
void EnsureDirectory(const std::string& dir, const std::string& shown) {
    if (dir.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error == std::errc::file_exists || error == std::errc::not_a_directory) {
        RefuseAsNoDirectory(shown);
    }
    if (error) {
        throw CliFailure(shown, IoErrorText(error.value()));
    }
}

// The names the directory holds, from one listing: the files of an export into a folder that
// holds few of them are then checked and created without a status call each.
std::unordered_set<std::string> ExistingNames(const std::string& dir) {
    DIR* folder = ::opendir(dir.c_str());
    if (folder == nullptr) {
        throw CliFailure(dir, IoErrorText(errno));
    }
    std::unordered_set<std::string> names;
    while (const dirent* entry = ::readdir(folder)) {
        names.emplace(entry->d_name);
    }
    ::closedir(folder);
    return names;
}

void LockOrRefuse(const std::string& dir, LockMode mode, UniqueFd& held) {
    if (!OnFile(dir, [&] { return LockFolder(dir, mode, held); })) {
        throw CliFailure(dir, FolderInUseText);
    }
}

} // namespace

ExportFolder::ExportFolder(const std::string& dir) : dir_(dir) {
    struct stat info {};
    if (::stat(dir.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) {
            RefuseAsNoDirectory(dir);
        }
        // Listed only once the lock is held: another run may still have been writing before.
        LockOrRefuse(dir, LockMode::Exclusive, lock_);
        existing_ = ExistingNames(dir);
        return;
    }
    // A name below a file, or a dangling link: nothing can be made there.
    const int error = errno;
    if (error == ENOTDIR || (error == ENOENT && ::lstat(dir.c_str(), &info) == 0)) {
        RefuseAsNoDirectory(dir);
    }
    if (error != ENOENT) {
        throw CliFailure(dir, IoErrorText(error));
    }
    // Without the slashes that may end it ("out/" is the folder "out"), so that its parent is
    // found.
    EnsureDirectory(WithoutTrailingSlashes(DirectoryPart(WithoutTrailingSlashes(dir))), dir);
    newFolder_ = OnFile(dir, [&] { return std::make_unique<NewFolder>(dir); });
}

std::string ExportFolder::WritePath(const std::string& name) const {
    return JoinPath(newFolder_ ? newFolder_->Path() : dir_, name);
}

std::string ExportFolder::ShownPath(const std::string& name) const {
    return JoinPath(dir_, name);
}

void ExportFolder::Finish() {
    // The temporary folder is no name the user knows: the errors name the folder asked for.
    try {
        SyncFileSystem(newFolder_ ? newFolder_->Path() : dir_);
        if (newFolder_) {
            newFolder_->Commit();
        }
    } catch (const FileFault& error) {
        throw CliFailure(dir_, error.what());
    }
}

void LockImportFolder(const std::string& dir, UniqueFd& held) {
    struct stat info {};
    if (::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        LockOrRefuse(dir, LockMode::Shared, held);
    }
}

} // namespace quorvel::cli
