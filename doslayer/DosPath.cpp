// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/DosPath.h"

#include "common/UniqueFd.h"
#include "doslayer/DirectoryNames.h"
#include "doslayer/TextOps.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::doslayer {

namespace {

// Turns DOS names into paths that POSIX calls accept, and finds entries whose spelling differs
// only in case. Backslashes become slashes first, then the exact path is tried, and only when that
// is missing are directories searched, one element at a time from the left. No state is kept
// between calls, so a result can be outdated once the directory changes. Existence is tested with
// lstat, so a dangling link counts as present.
bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// An empty directory is the start of a relative name. When the directory cannot be opened, the
// element stays as given.
std::string MatchInDirectory(const std::string& directory, std::string_view element) {
    const UniqueFd dir(
        open(directory.empty() ? "." : directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const std::optional<std::string> match =
        dir.Valid() ? MatchWithoutCase(dir.Get(), element) : std::nullopt;
    return match.value_or(std::string(element));
}

} // namespace

std::string PosixPath(std::string_view dosName) {
    std::string path(dosName);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string ResolveDosPath(std::string_view dosName) {
    const std::string path = PosixPath(dosName);
    if (path.empty() || Exists(path)) {
        return path;
    }
    std::string resolved;
    std::size_t start = 0;
    if (path.front() == '/') {
        resolved = "/";
        start = 1;
    }
    // The bound includes size() so that "DIR/" ends with an empty element, which sets last and
    // keeps the trailing slash.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        const bool last = end == std::string::npos;
        if (last) {
            end = path.size();
        }
        const std::string_view element = std::string_view(path).substr(start, end - start);
        const bool plain = element.empty() || element == "." || element == "..";
        // With data/log.txt on disk, "Data\LOG.TXT" grows as "data", "data/", "data/log.txt": each
        // search runs in the directory already matched.
        if (plain || Exists(resolved + std::string(element))) {
            resolved += element;
        } else {
            resolved += MatchInDirectory(resolved, element);
        }
        if (last) {
            break;
        }
        resolved += '/';
        start = end + 1;
    }
    return resolved;
}

RegularFileOpen OpenExistingDosFile(std::string_view dosName, int flags) {
    const std::string path = PosixPath(dosName);
    RegularFileOpen file = OpenRegularFile(AT_FDCWD, path, flags, LinkRule::Follow);
    // Other errors, such as access denied, are returned without a search.
    if (file.errnoValue == ENOENT) {
        // Another spelling, or a missing directory or file: a dangling link of the exact name
        // is kept by ResolveDosPath and fails again as it should.
        if (const std::string resolved = ResolveDosPath(dosName); resolved != path) {
            file = OpenRegularFile(AT_FDCWD, resolved, flags, LinkRule::Follow);
        }
    }
    return file;
}

std::string MatchElementAt(int directory, std::string_view element) {
    const std::string exact(element);
    struct stat info {};
    if (fstatat(directory, exact.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        return exact;
    }
    return MatchWithoutCase(directory, element).value_or(exact);
}

std::size_t FileNameStart(std::string_view dosName) {
    const std::size_t separator = dosName.find_last_of("/\\");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

std::string SiblingName(std::string_view dosName, std::string_view extension) {
    const std::size_t nameStart = FileNameStart(dosName);
    // The extension comes without its dot: "dir.d\a.tar.gz" with "bak" has nameStart 6 and dot 1,
    // so 8 characters are kept, giving "dir.d\a.bak".
    const auto dot = FindAnyOf(dosName.substr(nameStart), ".");
    std::string sibling(dot ? dosName.substr(0, nameStart + *dot + 1) : dosName);
    if (!dot) {
        sibling += '.';
    }
    sibling += extension;
    return sibling;
}

} // namespace quorvel::doslayer
