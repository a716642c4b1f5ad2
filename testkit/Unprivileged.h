// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Gives up root's rights while it lives: the effective user becomes nobody. A test that expects
// a save to a device to be refused runs it so, because a save that is not refused would replace
// the device (in /dev) with a regular file when run as root. The effective group stays root's, so
// the folders the save passes through must let the group and others in: LetEveryoneIn.

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace quorvel::testing {

class Unprivileged {
public:
    Unprivileged() : wasRoot_(::geteuid() == 0) {
        if (wasRoot_ && ::seteuid(65534) != 0) {
            throw std::runtime_error("cannot give up root's rights");
        }
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;
    ~Unprivileged() {
        if (wasRoot_ && ::seteuid(0) != 0) {
            std::terminate();
        }
    }

private:
    bool wasRoot_;
};

inline void LetEveryoneIn(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    fs::permissions(folder,
                    fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    fs::perm_options::add);
}

} // namespace quorvel::testing
