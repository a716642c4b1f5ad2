#include "doslayer/TranscriptScreen.h"

namespace doslayer {

void TranscriptScreen::LineEnded(const ConsoleState& console, int row) {
    out_ << console.RowText(row) << '\n';
}

void TranscriptScreen::Finish(const ConsoleState& console) {
    const int row = console.window.row + console.cursorRow;
    if (row < 0 || row >= console.rows) {
        return;
    }
    if (const std::string text = console.RowText(row); !text.empty()) {
        out_ << text << '\n';
    }
}

} // namespace doslayer
