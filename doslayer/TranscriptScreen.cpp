// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/TranscriptScreen.h"

#include "doslayer/TerminalText.h"

namespace quorvel::doslayer {

void TranscriptScreen::LineEnded(const ConsoleState& console, int row) {
    out_ << ShownOnTerminal(console.RowText(row)) << '\n';
}

void TranscriptScreen::Finish(const ConsoleState& console) {
    const int row = console.window.row + console.cursorRow;
    if (row >= 0 && row < console.rows) {
        if (const std::string text = console.RowText(row); !text.empty()) {
            out_ << ShownOnTerminal(text) << '\n';
        }
    }
    out_.flush();
}

} // namespace quorvel::doslayer
