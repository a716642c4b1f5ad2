// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PathBelow.h"

#include "common/RetryOnSignal.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace quorvel {

namespace {

std::vector<std::string> Elements(std::string_view path) {
    std::vector<std::string> elements;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find('/', start);
        elements.emplace_back(path.substr(start, end - start));
        if (end == std::string_view::npos) {
            return elements;
        }
        start = end + 1;
    }
}

bool IsLink(int directory, const std::string& element) {
    struct stat info {};
    return fstatat(directory, element.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(info.st_mode);
}

int EnterDirectory(int directory, const std::string& entry) {
    return RetryOnSignal([&] {
        return openat(directory, entry.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    });
}

} // namespace

bool StaysBelow(std::string_view path) {
    if (!path.empty() && path.front() == '/') {
        return false;
    }
    const std::vector<std::string> elements = Elements(path);
    return std::find(elements.begin(), elements.end(), "..") == elements.end();
}

std::string WithoutEmptyElements(std::string_view path) {
    std::string kept;
    for (const std::string& element : Elements(path)) {
        if (!element.empty() && element != ".") {
            kept += (kept.empty() ? "" : "/") + element;
        }
    }
    return kept;
}

PathBelow WalkPathBelow(int base, std::string_view path, const ElementMatch& match,
                        MissingDirectories missing) {
    PathBelow result;
    result.base = base;
    if (!StaysBelow(path)) {
        result.refused = true;
        return result;
    }
    const std::vector<std::string> elements = Elements(path);
    // A path without a directory part, each member of a flat archive, opens no directory at all.
    for (std::size_t i = 0; i + 1 < elements.size(); ++i) {
        if (elements[i].empty() || elements[i] == ".") {
            continue;
        }
        const int directory = result.At();
        const std::string entry = match(directory, elements[i]);
        int next = EnterDirectory(directory, entry);
        if (next < 0 && errno == ENOENT && missing == MissingDirectories::Create) {
            // Made and entered without following a link: one planted meanwhile is refused below.
            if (mkdirat(directory, entry.c_str(), 0777) == 0 || errno == EEXIST) {
                next = EnterDirectory(directory, entry);
            }
        }
        if (next < 0) {
            const int error = errno;
            // O_NOFOLLOW with O_DIRECTORY meets a link as "not a directory": say what it is.
            if (IsLink(directory, entry)) {
                result.refused = true;
            } else {
                result.errnoValue = error;
            }
            result.directory.Reset();
            return result;
        }
        result.directory = UniqueFd(next);
    }
    // A path that ends in a separator names its directory, which is no file to create.
    result.name = elements.size() > 1 && elements.back().empty() ? "." : elements.back();
    return result;
}

} // namespace quorvel
