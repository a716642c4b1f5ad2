// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen drawn on a terminal with ANSI sequences, in the terminal's own colours, at the
// terminal's size. What the screen shows stays on the terminal when the program ends. After a
// stop by job control (Ctrl+Z) and a continue, the whole screen is drawn again from the model.

#include "doslayer/Console.h"

#include <string>

namespace quorvel::doslayer {

class AnsiScreen : public ScreenView {
public:
    // Draws on the terminal open as the file descriptor.
    explicit AnsiScreen(int fd);
    ~AnsiScreen() override;
    AnsiScreen(const AnsiScreen&) = delete;
    AnsiScreen& operator=(const AnsiScreen&) = delete;

    int Columns() const override { return columns_; }
    int Rows() const override { return rows_; }

    void CellsStored(const ConsoleState& console, int column, int row, int count) override;
    void WindowScrolled(const ConsoleState& console, ScrollDirection direction, int lines) override;
    void LineEnded(const ConsoleState&, int) override {}
    void CursorMoved(const ConsoleState& console) override;
    void Bell() override { pending_ += '\a'; }
    void Flush() override;
    void Finish(const ConsoleState& console) override;

private:
    void MoveTo(int column, int row);
    void PutGlyph(std::uint8_t character);
    void RepaintWindow(const ConsoleState& console);
    // The whole screen again, after the terminal showed other things while the program stopped.
    void Redraw();
    void ShowCursor(bool shown);

    int fd_;
    const ConsoleState* console_ = nullptr; // the model last shown, for a redraw
    int columns_ = 80;
    int rows_ = 25;
    std::string pending_;
    int terminalColumn_ = -1; // where the terminal's cursor stands; -1: not known
    int terminalRow_ = -1;
    bool cursorShown_ = true;
};

} // namespace quorvel::doslayer
