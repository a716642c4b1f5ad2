// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A progress line on standard error while a long command runs, shown only on a terminal and
// cleared when the command ends.

#include "quorvel-cli/CliSupport.h"

#include <string>

namespace quorvel::cli {

class ProgressLine {
public:
    ProgressLine(CliStreams& io, std::string label, long total);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine();

    void Show(long done);
    // Erases the line, so that a message can be written; the next Show draws it again.
    void Clear();

private:
    CliStreams& io_;
    std::string label_;
    long total_;
    bool shown_ = false;
};

} // namespace quorvel::cli
