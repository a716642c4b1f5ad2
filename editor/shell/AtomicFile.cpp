#include "editor/shell/AtomicFile.h"

#include "editor/shell/IoError.h"
#include "editor/shell/TextRoutines.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

std::string RenameTarget(const std::string& path) {
    if (path.empty()) {
        ThrowIoError(ENOENT);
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

BinaryFile CreateTemporary(const std::string& target, std::string& temporaryPath) {
    // A hidden name beside the destination, so the rename never crosses file systems.
    return BinaryFile::CreateUnique(DirectoryPart(target) + "." + NamePart(target) + ".",
                                    temporaryPath);
}

// Makes the rename itself durable; the new file is complete already, so a failure here is not
// reported.
void SyncDirectory(const std::string& directory) {
    const int descriptor =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

AtomicFile::AtomicFile(const std::string& destination)
    : target_(RenameTarget(destination)), file_(CreateTemporary(target_, temporaryPath_)) {
    try {
        file_.SetMode(NewFileMode(target_));
    } catch (...) {
        ::unlink(temporaryPath_.c_str());
        throw;
    }
}

AtomicFile::~AtomicFile() {
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
    }
}

void AtomicFile::Commit() {
    file_.Sync();
    file_.Close();
    if (::rename(temporaryPath_.c_str(), target_.c_str()) != 0) {
        ThrowIoError(errno);
    }
    temporaryPath_.clear();
    SyncDirectory(DirectoryPart(target_));
}

} // namespace quorvel
