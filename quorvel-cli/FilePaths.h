// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paths of the files a command writes.

#include <string>
#include <sys/stat.h>

namespace quorvel::cli {

// `dir` and `name` with one '/' between them.
inline std::string JoinPath(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// True when both paths exist and name the same file (through links too).
inline bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

inline constexpr const char* WouldOverwriteResourceFileText =
    "is the resource file being exported; it is not overwritten";

} // namespace quorvel::cli
