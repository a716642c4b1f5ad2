/*
 * Moves a test into its own temporary directory and back, with whole-file helpers whose relative
 * paths resolve there meanwhile.
 */
#pragma once
// A fresh directory that is the current directory for the life of the object, then removed.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdlib.h>
#include <string>
#include <vector>

namespace quorvel::testing {

class ScratchDirectory {
public:
    ScratchDirectory() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-XXXXXX").string();
        // Overwrites the six X's in place, so the pattern then holds the real name.
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory() {
        // Leaves the directory before removing it, so the process does not stay in a deleted one.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    // A copy's destructor would remove the same directory too.
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so a following read sees the
    // bytes.
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace quorvel::testing
