/*
 * Gives a fuzz target a scratch directory on disk and the means to clear, check and fill it. The
 * first call to PrivateFolder creates the directory and later calls return the same path; the
 * other functions work on whatever path they are handed and share no state. A failure to create,
 * clear or write aborts the process, while HoldsOnly lets a filesystem exception through.
 */
#include "fuzz/FuzzFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzzing {
namespace {

namespace fs = std::filesystem;

fs::path BaseFolder() {
    // An empty TMPDIR counts as unset; any other value is taken unchecked, so a bad one shows up
    // as mkdtemp failing.
    if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') {
        return tmp;
    }
    std::error_code error;
    if (fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK | X_OK) == 0) {
        return "/dev/shm";
    }
    return "/tmp";
}

// Owns the folder. The static instance's destructor runs at exit, which is how libFuzzer ends a
// run; a crash ends the process without it and leaves the folder behind.
class Folder {
public:
    Folder() {
        // mkdtemp overwrites the six X's in place, so afterwards the string is the path of the new
        // folder.
        std::string pattern = (BaseFolder() / "quorvel-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ~Folder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        fs::remove_all(path_, error);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

} // namespace

const fs::path& PrivateFolder() {
    static const Folder folder;
    return folder.Path();
}

void EmptyFolder(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        fs::remove_all(it->path(), error);
        if (error) {
            std::abort(); // what stays behind would change the next input's run
        }
    }
    // A failed open or increment ends the loop too, so only this check tells it from a finished
    // walk.
    if (error) {
        std::abort();
    }
}

// An empty folder also gives true, since no entry contradicts the name.
bool HoldsOnly(const fs::path& folder, const fs::path& name) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != name) {
            return false;
        }
    }
    return true;
}

void WriteWholeFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::abort();
    }
    // write may take only part of the bytes, so each pass drops what was written; empty input
    // leaves an empty file.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            std::abort();
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    if (::close(fd) != 0) {
        std::abort();
    }
}

} // namespace fuzzing
