// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/AnsiScreen.h"

#include "common/FullTransfer.h"
#include "doslayer/TerminalRestore.h"
#include "doslayer/TerminalText.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace quorvel::doslayer {

namespace {

bool FullWidth(const ConsoleState& console) {
    return console.window.column == 0 && console.window.columns == console.columns;
}

} // namespace

AnsiScreen::AnsiScreen(int fd) : fd_(fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        columns_ = size.ws_col;
        rows_ = size.ws_row;
    }
    SetRedrawAfterContinue([this] { Redraw(); });
}

AnsiScreen::~AnsiScreen() {
    SetRedrawAfterContinue({});
}

void AnsiScreen::Redraw() {
    if (console_ == nullptr) {
        return;
    }
    const ConsoleState& console = *console_;
    pending_ += "\x1b[2J";
    terminalColumn_ = -1;
    terminalRow_ = -1;
    for (int row = 0; row < console.rows; ++row) {
        const std::string text = console.RowText(row);
        if (!text.empty()) {
            MoveTo(0, row);
            for (const char c : text) {
                PutGlyph(static_cast<std::uint8_t>(c));
            }
        }
    }
    cursorShown_ = true; // the stop showed it
    CursorMoved(console);
    Flush();
}

void AnsiScreen::MoveTo(int column, int row) {
    if (column == terminalColumn_ && row == terminalRow_) {
        return;
    }
    pending_ += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
    terminalColumn_ = column;
    terminalRow_ = row;
}

void AnsiScreen::PutGlyph(std::uint8_t character) {
    pending_ += GlyphOnTerminal(character);
    ++terminalColumn_;
    if (terminalColumn_ >= columns_) {
        // At the right edge the terminal waits to wrap; the next move says where to go.
        terminalColumn_ = -1;
    }
}

void AnsiScreen::CellsStored(const ConsoleState& console, int column, int row, int count) {
    console_ = &console;
    for (int end = column + count; column < end; ++column) {
        MoveTo(column, row);
        PutGlyph(console.CellAt(column, row).character);
    }
}

void AnsiScreen::RepaintWindow(const ConsoleState& console) {
    const ConsoleWindow& w = console.window;
    for (int row = w.row; row < w.row + w.rows; ++row) {
        MoveTo(w.column, row);
        if (FullWidth(console) && console.RowText(row).empty()) {
            pending_ += "\x1b[2K";
            continue;
        }
        for (int column = w.column; column < w.column + w.columns; ++column) {
            PutGlyph(console.CellAt(column, row).character);
        }
    }
}

void AnsiScreen::WindowScrolled(const ConsoleState& console, ScrollDirection direction, int lines) {
    console_ = &console;
    if (lines == 0 || !FullWidth(console)) {
        RepaintWindow(console);
        return;
    }
    // The terminal scrolls the rows itself inside a scroll region of the window's height.
    const ConsoleWindow& w = console.window;
    pending_ += "\x1b[" + std::to_string(w.row + 1) + ";" + std::to_string(w.row + w.rows) + "r";
    pending_ += "\x1b[" + std::to_string(lines) + (direction == ScrollDirection::Up ? "S" : "T");
    pending_ += "\x1b[r";
    terminalColumn_ = -1; // setting the region moves the cursor home
    terminalRow_ = -1;
}

void AnsiScreen::ShowCursor(bool shown) {
    if (shown != cursorShown_) {
        pending_ += shown ? "\x1b[?25h" : "\x1b[?25l";
        cursorShown_ = shown;
        TerminalCursorHidden(!shown);
    }
}

void AnsiScreen::CursorMoved(const ConsoleState& console) {
    console_ = &console;
    if (!console.CursorInsideWindow() || console.cursorHidden) {
        ShowCursor(false);
        return;
    }
    MoveTo(console.window.column + console.cursorColumn, console.window.row + console.cursorRow);
    ShowCursor(true);
}

void AnsiScreen::Flush() {
    RedrawIfContinued();
    // A write that fails means the terminal is gone; there is nowhere left to show anything.
    WriteFully(fd_, std::as_bytes(std::span(pending_)));
    pending_.clear();
}

void AnsiScreen::Finish(const ConsoleState& console) {
    console_ = nullptr; // the model's end: no redraw of it after this
    // The shell's prompt goes on a line of its own below what the program wrote.
    const int row = console.window.row + console.cursorRow;
    const bool textOnCursorRow = row >= 0 && row < console.rows && !console.RowText(row).empty();
    if (console.CursorInsideWindow()) {
        MoveTo(console.window.column + console.cursorColumn, row);
    } else if (row >= 0 && row < console.rows) {
        MoveTo(0, row);
    }
    if (textOnCursorRow) {
        pending_ += "\r\n";
    }
    ShowCursor(true);
}

} // namespace quorvel::doslayer
