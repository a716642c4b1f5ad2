// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/Progress.h"

namespace quorvel::cli {

ProgressLine::ProgressLine(CliStreams& io, std::string label, long total)
    : io_(io), label_(std::move(label)), total_(total) {}

ProgressLine::~ProgressLine() {
    Clear();
}

void ProgressLine::Clear() {
    if (shown_) {
        // Back to the start of the line and erase it.
        io_.err << "\r\x1b[K" << std::flush;
        shown_ = false;
    }
}

void ProgressLine::Show(long done) {
    if (!io_.progress) {
        return;
    }
    io_.err << '\r' << label_ << ' ' << done << '/' << total_ << std::flush;
    shown_ = true;
}

} // namespace quorvel::cli
