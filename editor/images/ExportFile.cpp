/*
 * Settles the real target first, then creates a uniquely named temporary file from the target's
 * directory and name. That file gets its permissions and bytes and is synced and closed before the
 * rename puts it in place. Until the rename the target is untouched, and an exception from any of
 * these steps removes the temporary file and goes on to the caller.
 */
#include "editor/images/ExportFile.h"

#include "editor/shell/BinaryFile.h"
#include "editor/shell/IoError.h"
#include "editor/shell/TextRoutines.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

std::string ResolvedTarget(const std::string& path) {
    struct stat info {};
    // lstat looks at the link itself, where stat would follow it and never report one.
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr) {
            return resolved;
        }
    }
    return path;
}

unsigned ModeFor(const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        return info.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A new file gets the usual default: a mask of 022 gives 0644.
    return 0666 & ~static_cast<unsigned>(mask);
}

} // namespace

void WriteExportFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (path.empty()) {
        ThrowIoError(ENOENT);
    }
    const std::string target = ResolvedTarget(path);
    std::string temporaryPath;
    BinaryFile file =
        BinaryFile::CreateUnique(DirectoryPart(target) + "." + NamePart(target) + ".", temporaryPath);
    try {
        file.SetMode(ModeFor(target));
        file.Write(bytes);
        // The bytes must reach the disk before the rename, or a crash could leave the target's
        // name on incomplete contents.
        file.Sync();
        file.Close();
        if (::rename(temporaryPath.c_str(), target.c_str()) != 0) {
            ThrowIoError(errno);
        }
    } catch (...) {
        ::unlink(temporaryPath.c_str());
        throw;
    }
}

} // namespace quorvel
