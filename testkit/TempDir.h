// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The temporary folder of the tests, the fuzz targets and the benchmarks: a fresh folder of the
// process's own, removed with everything in it when the object goes; and the whole-file reads and
// writes of the fixtures put into it. A failure to make, fill or empty a folder throws: a fixture
// that is not on disk as given would make every result a false one.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace quorvel::testing {

class TempDir {
public:
    // What the folder is to the process while it lives.
    enum Use {
        Aside,
        // Also the current directory; the one before comes back at the end.
        Current,
    };

    // Under the system's temporary folder ($TMPDIR, else /tmp).
    explicit TempDir(Use use = Aside) : TempDir(std::filesystem::temp_directory_path(), use) {}

    explicit TempDir(const std::filesystem::path& base, Use use = Aside) {
        std::string pattern = (base / "quorvel-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        }
        path_ = pattern;
        if (use == Current) {
            try {
                previous_ = std::filesystem::current_path();
                std::filesystem::current_path(path_);
            } catch (...) {
                std::filesystem::remove(path_);
                throw;
            }
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    ~TempDir() {
        std::error_code ignored;
        if (!previous_.empty()) {
            std::filesystem::current_path(previous_, ignored);
        }
        // A test may have taken the owner's rights away to make a write fail.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    // Names of everything in the folder.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_; // the current directory before, for Current
};

// The folder of a whole process, made at first use and removed when the process exits (a crash
// leaves it behind): a fuzz target's inputs come one after another, and any number of targets and
// workers run side by side. Under $TMPDIR, else under /dev/shm, which keeps the many small writes
// in memory, else under /tmp.
inline const TempDir& ProcessTempDir() {
    static const TempDir folder([] {
        if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') {
            return std::filesystem::path(tmp);
        }
        std::error_code error;
        if (std::filesystem::is_directory("/dev/shm", error) &&
            ::access("/dev/shm", W_OK | X_OK) == 0) {
            return std::filesystem::path("/dev/shm");
        }
        return std::filesystem::path("/tmp");
    }());
    return folder;
}

// Removes everything inside the folder and keeps the folder.
inline void EmptyFolder(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove_all(entry.path());
    }
}

// The names in the folder, sorted: what a run left there, hidden files included.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Writes the bytes as the whole file, replacing what it held.
inline void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}
inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    WriteFile(path, std::span(bytes));
}
inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
    WriteFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The whole file; nothing for a file that cannot be read.
inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The whole file as text; nothing for a file that cannot be read.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How far a program has written the file that replaces `destination` once complete: the size of
// the hidden ".NAME.quorvel-save.XXXXXX" beside it, 0 while there is none. For the tests that stop
// a program in the midst of a write without waiting on its report, which it may hold back.
inline std::uintmax_t PendingReplacementSize(const std::filesystem::path& destination) {
    const std::string prefix = "." + destination.filename().string() + ".quorvel-save.";
    const std::filesystem::path folder =
        destination.has_parent_path() ? destination.parent_path() : std::filesystem::path(".");
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            return entry.file_size(error);
        }
    }
    return 0;
}

} // namespace quorvel::testing
