// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen written as a plain transcript, for output that is not a terminal: each line as it
// stands on the screen when an LF leaves it, and at the end the cursor's line if it holds text.
// Control bytes are shown as on a terminal: output that is not a terminal often ends up on one
// (through a pipe into a pager or tee, or a file shown later). The lines are not flushed line by
// line: the stream holds them until the program waits for a key or ends (see HeldOutput.h).

#include "doslayer/Console.h"

#include <ostream>
#include <string>

namespace quorvel::doslayer {

class TranscriptScreen : public ScreenView {
public:
    explicit TranscriptScreen(std::ostream& out) : out_(out) {}

    // Wide enough that no line these programs write, a path included, is cut at the edge.
    int Columns() const override { return 4096; }
    int Rows() const override { return 25; }

    void CellsStored(const ConsoleState&, int, int, int) override {}
    void WindowScrolled(const ConsoleState&, ScrollDirection, int) override {}
    void LineEnded(const ConsoleState& console, int row) override;
    void CursorMoved(const ConsoleState&) override {}
    void Bell() override {}
    void Flush() override {}
    void BeforeKeyWait() override { out_.flush(); }
    void Finish(const ConsoleState& console) override;

private:
    std::ostream& out_;
    // Kept from line to line: a line costs no allocation.
    std::string row_;
    std::string line_;
};

} // namespace quorvel::doslayer
