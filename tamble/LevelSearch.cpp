// SPDX-License-Identifier: GPL-3.0-or-later
#include "tamble/LevelSearch.h"

#include "doslayer/DosPath.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <numeric>
#include <sys/stat.h>

namespace quorvel::tamble {
namespace {

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string UpperCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), Upper);
    return result;
}

// Splits NAME.EXT at its last dot; a name without a dot has an empty extension.
std::pair<std::string_view, std::string_view> SplitAtLastDot(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return {name, {}};
    }
    return {name.substr(0, dot), name.substr(dot + 1)};
}

bool MatchesPart(std::string_view pattern, std::string_view part) {
    std::size_t i = 0;
    for (; i < pattern.size(); ++i) {
        const char p = pattern[i];
        if (p == '*') {
            return true;
        }
        if (i >= part.size()) {
            // Only "?" (and a final "*") may stand beyond the end of the part.
            return pattern.substr(i).find_first_not_of("?*") == std::string_view::npos;
        }
        if (p != '?' && Upper(p) != Upper(part[i])) {
            return false;
        }
    }
    return i == part.size();
}

} // namespace

bool MatchesDosPattern(std::string_view pattern, std::string_view fileName) {
    const auto [patternName, patternExt] = SplitAtLastDot(pattern);
    const auto [name, ext] = SplitAtLastDot(fileName);
    return MatchesPart(patternName, name) && MatchesPart(patternExt, ext);
}

bool IsDosFileName(std::string_view name) {
    const auto [base, ext] = SplitAtLastDot(name);
    const auto legal = [](std::string_view part) {
        return part.find_first_of(" \"*+,./:;<=>?[\\]|") == std::string_view::npos;
    };
    return !base.empty() && base.size() <= 8 && ext.size() <= 3 && legal(base) && legal(ext);
}

std::string DirectoryOf(const std::string& patternPath) {
    const std::size_t slash = patternPath.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : patternPath.substr(0, slash + 1);
}

std::vector<FoundFile> FindLevelFiles(const std::string& patternPath) {
    const std::string directory = DirectoryOf(patternPath);
    const std::string pattern = patternPath.substr(directory.size());

    std::vector<FoundFile> found;
    // The directory is a DOS name too: backslashes separate, and "levels/" finds "LEVELS/".
    const std::string searched = doslayer::ResolveDosPath(directory);
    DIR* listing = opendir(searched.empty() ? "." : searched.c_str());
    if (listing == nullptr) {
        return found;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with('.') || !MatchesDosPattern(pattern, name)) {
            continue;
        }
        // A directory is never a level. Every other entry is found, as DOS finds every file;
        // one that is not a regular file (a FIFO, a device, a dangling link) is refused when it
        // is opened, with a message, instead of being passed over in silence. The listing's
        // entry type tells a directory without a status call; a link is a directory when what
        // it leads to is one.
        if (entry->d_type == DT_DIR) {
            continue;
        }
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            if (fstatat(dirfd(listing), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode)) {
                continue;
            }
        }
        found.push_back({UpperCase(name), std::string(name)});
    }
    closedir(listing);
    // The order is found on indices, which move cheaply, and the files are moved once.
    std::vector<std::size_t> order(found.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int names = found[a].dosName.compare(found[b].dosName);
        return names != 0 ? names < 0 : found[a].realName < found[b].realName;
    });
    std::vector<FoundFile> sorted;
    sorted.reserve(found.size());
    for (const std::size_t i : order) {
        // Names that differ only in case are one DOS file: the first in byte order stands for
        // it, as when such a name is opened.
        if (sorted.empty() || sorted.back().dosName != found[i].dosName) {
            sorted.push_back(std::move(found[i]));
        }
    }
    found = std::move(sorted);
    return found;
}

} // namespace quorvel::tamble
