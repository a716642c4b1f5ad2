// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What IoError and DataError share: the text the user sees (without the closing full stop), the
// file the failure concerns (empty where the thrower does not know it: bytes handed in) and
// whether the command met it in a file it reads while it writes another (the loaded resource file
// during a save). A report names the file of such a failure in front of its text, since the
// command is about the file it writes.

#include <stdexcept>
#include <string>
#include <utility>

namespace quorvel {

class FileFault : public std::runtime_error {
public:
    const std::string& Path() const { return path_; }

    bool InSourceFile() const { return inSourceFile_; }
    void MarkInSourceFile() { inSourceFile_ = true; }

protected:
    FileFault(const std::string& text, std::string path)
        : std::runtime_error(text), path_(std::move(path)) {}

private:
    std::string path_;
    bool inSourceFile_ = false;
};

} // namespace quorvel
