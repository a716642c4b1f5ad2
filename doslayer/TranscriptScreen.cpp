// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/TranscriptScreen.h"

#include "doslayer/TerminalText.h"

namespace quorvel::doslayer {

void TranscriptScreen::LineEnded(const ConsoleState& console, int row) {
    // Both buffers are emptied first because the appending calls add to what they hold; the line
    // then goes out in one write.
    row_.clear();
    console.AppendRowText(row, row_);
    line_.clear();
    AppendShownOnTerminal(line_, row_);
    line_.push_back('\n');
    out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
}

void TranscriptScreen::Finish(const ConsoleState& console) {
    // The cursor's row counts from the top of the window: window row 2 and cursor row 3 mean
    // screen row 5.
    const int row = console.window.row + console.cursorRow;
    if (row >= 0 && row < console.rows) {
        if (const std::string text = console.RowText(row); !text.empty()) {
            out_ << ShownOnTerminal(text) << '\n';
        }
    }
    out_.flush();
}

} // namespace quorvel::doslayer
