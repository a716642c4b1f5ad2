// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A full disk for the life of the object: no file of this process grows beyond the limit. A write
// across it stores what fits and then fails with EFBIG, as a write to a full disk ends with ENOSPC
// (the signal that would end the process is ignored meanwhile).

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace quorvel::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        if (setrlimit(RLIMIT_FSIZE, &limited) != 0) {
            ADD_FAILURE() << "setrlimit failed";
        }
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};

} // namespace quorvel::testing
