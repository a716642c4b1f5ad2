#pragma once

#include <string>

namespace quorvel::cli {

// `dir` and `name` with one '/' between them.
inline std::string JoinPath(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

} // namespace quorvel::cli
