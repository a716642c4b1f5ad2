// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/DataFileLocation.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

// stat follows symbolic links, so a link to a regular file counts; a directory or a path that
// cannot be examined does not.
bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string WithSlash(std::string directory) {
    // An empty directory stays empty, since adding a slash would turn a relative path into one at
    // the root.
    if (!directory.empty() && directory.back() != '/') {
        directory += '/';
    }
    return directory;
}

} // namespace

std::string ProgramDir() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink neither ends the text with a null nor reports a cut, so a completely filled buffer
    // is taken as a path that did not fit.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return "./";
    }
    path.resize(static_cast<std::size_t>(length));
    // The slash is kept: "/opt/bin/quorvel" gives "/opt/bin/".
    return path.substr(0, path.rfind('/') + 1);
}

std::vector<std::string> ProgramDataCandidates(const std::string& programDir,
                                               const char* xdgDataHome, const char* home) {
    std::vector<std::string> candidates;
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        candidates.push_back(WithSlash(xdgDataHome) + "quorvel/" + ProgramDataFileName);
    } else if (home != nullptr && home[0] != '\0') {
        // Reached also when XDG_DATA_HOME is set but relative. At most one of the two user
        // directories is searched.
        candidates.push_back(WithSlash(home) + ".local/share/quorvel/" + ProgramDataFileName);
    }
    candidates.push_back(WithSlash(programDir) + ProgramDataFileName);
    candidates.push_back(WithSlash(programDir) + "../share/quorvel/" + ProgramDataFileName);
    return candidates;
}

std::string LocateProgramData(const std::string& programDir) {
    // The environment is read here and passed on, so the candidate list depends on its arguments
    // alone.
    const auto candidates =
        ProgramDataCandidates(programDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    for (const std::string& candidate : candidates) {
        if (IsRegularFile(candidate)) {
            return candidate;
        }
    }
    return WithSlash(programDir) + ProgramDataFileName;
}

} // namespace quorvel
