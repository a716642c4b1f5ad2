#include "doslayer/BelowCurrentDirectory.h"

#include "common/RetryOnSignal.h"
#include "doslayer/DosPath.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace quorvel::doslayer {

namespace {

std::vector<std::string> Elements(const std::string& path) {
    std::vector<std::string> elements;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find('/', start);
        elements.push_back(path.substr(start, end - start));
        if (end == std::string::npos) {
            return elements;
        }
        start = end + 1;
    }
}

DosError EnterFailure(int errnoValue, int directory, const std::string& element) {
    struct stat info {};
    if (fstatat(directory, element.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(info.st_mode)) {
        return DosErrorAccessDenied;
    }
    return errnoValue == ENOENT ? DosErrorPathNotFound : DosErrorFromErrno(errnoValue);
}

} // namespace

int DirectoryBelow::At() const {
    return directory.Valid() ? directory.Get() : AT_FDCWD;
}

DirectoryBelow WalkBelowCurrentDirectory(std::string_view dosName) {
    DirectoryBelow result;
    const std::string path = PosixPath(dosName);
    const std::vector<std::string> elements = Elements(path);
    if ((!path.empty() && path.front() == '/') ||
        std::find(elements.begin(), elements.end(), "..") != elements.end()) {
        result.error = DosErrorAccessDenied;
        return result;
    }
    // The walk starts at the current directory as the process holds it (AT_FDCWD): a name
    // without a directory part, each member of a flat archive, then opens no directory at all.
    for (std::size_t i = 0; i + 1 < elements.size(); ++i) {
        if (elements[i].empty() || elements[i] == ".") {
            continue;
        }
        const int directory = result.At();
        const std::string entry = MatchElementAt(directory, elements[i]);
        const int next = RetryOnSignal([&] {
            return openat(directory, entry.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        });
        if (next < 0) {
            result.error = EnterFailure(errno, directory, entry);
            result.directory.Reset();
            return result;
        }
        result.directory = UniqueFd(next);
    }
    // A name that ends in a separator names its directory, which is no file to create.
    result.name = elements.size() > 1 && elements.back().empty() ? "." : elements.back();
    return result;
}

} // namespace quorvel::doslayer
