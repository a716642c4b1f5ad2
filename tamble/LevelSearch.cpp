// SPDX-License-Identifier: GPL-3.0-or-later
#include "tamble/LevelSearch.h"

#include "doslayer/DosPath.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <tuple>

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
    namespace fs = std::filesystem;
    const std::string directory = DirectoryOf(patternPath);
    const std::string pattern = patternPath.substr(directory.size());

    std::vector<FoundFile> found;
    // The directory is a DOS name too: backslashes separate, and "levels/" finds "LEVELS/".
    const std::string searched = doslayer::ResolveDosPath(directory);
    std::error_code error;
    fs::directory_iterator it(searched.empty() ? fs::path(".") : fs::path(searched), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with('.') || !MatchesDosPattern(pattern, name)) {
            continue;
        }
        // A directory is never a level. Every other entry is found, as DOS finds every file;
        // one that is not a regular file (a FIFO, a device, a dangling link) is refused when it
        // is opened, with a message, instead of being passed over in silence.
        // A directory is never a level. Every other entry is found, as DOS finds every file;
        // one that is not a regular file (a FIFO, a device, a dangling link) is refused when it
        // is opened, with a message, instead of being passed over in silence. The listing's
        // entry type tells a directory without a status call.
        std::error_code statError;
        if (it->is_directory(statError)) {
            continue;
        }
        found.push_back({UpperCase(name), name});
    }
    std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) {
        return std::tie(a.dosName, a.realName) < std::tie(b.dosName, b.realName);
    });
    // Names that differ only in case are one DOS file: the first in byte order stands for it,
    // as when such a name is opened.
    found.erase(
        std::unique(found.begin(), found.end(),
                    [](const FoundFile& a, const FoundFile& b) { return a.dosName == b.dosName; }),
        found.end());
    return found;
}

} // namespace quorvel::tamble
