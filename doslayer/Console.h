// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text screen of the DOS programs: a model of character and attribute cells with a window, a
// cursor that may stand outside the window, and the control characters of DOS console output. A
// ScreenView shows the model: drawn on a terminal, or written as a plain transcript.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::doslayer {

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0;
    bool written = false; // stored by WriteText since the cell was last blanked
};

struct ConsoleWindow {
    int column = 0; // origin on the screen
    int row = 0;
    int columns = 0; // size
    int rows = 0;
};

enum class ScrollDirection { Up, Down };

struct ConsoleState;

// Receives every change of the model, in the order it happens.
class ScreenView {
public:
    virtual ~ScreenView() = default;

    // The size of the screen the model gets at ConsoleInit, in cells.
    virtual int Columns() const = 0;
    virtual int Rows() const = 0;

    // The cells from `column` on, `count` of them, of one screen row were stored.
    virtual void CellsStored(const ConsoleState& console, int column, int row, int count) = 0;
    // The window's rows moved by the line count, or all blanked when the count is 0.
    virtual void WindowScrolled(const ConsoleState& console, ScrollDirection direction,
                                int lines) = 0;
    // An LF is about to leave the screen row the cursor stands on.
    virtual void LineEnded(const ConsoleState& console, int row) = 0;
    virtual void CursorMoved(const ConsoleState& console) = 0;
    virtual void Bell() = 0;
    // The end of one operation: pending output goes out, or is held where the view may hold it.
    virtual void Flush() = 0;
    // The program is about to wait for a key: what the view holds back goes out now.
    virtual void BeforeKeyWait() {}
    // The end of the program.
    virtual void Finish(const ConsoleState& console) = 0;
};

// The attribute of written and blanked cells: the terminal's own colours.
inline constexpr std::uint8_t DefaultAttribute = 0x07;

struct ConsoleState {
    ScreenView* view = nullptr;
    int columns = 0; // screen size
    int rows = 0;
    // Row by row. Scrolling the whole width moves rows, not cells; each row's extent is where its
    // plain blanks begin (a blank in the default attribute, never written, up to the row's end),
    // so that blanking or reading a row costs what was written in it, not the screen's width.
    std::vector<std::vector<Cell>> screenRows;
    std::vector<int> rowExtents;
    ConsoleWindow window;
    int cursorColumn = 0; // inside the window; may lie outside it
    int cursorRow = 0;
    std::uint8_t textAttribute = DefaultAttribute;
    std::uint8_t fillAttribute = DefaultAttribute;
    bool cursorHidden = false;

    // Callers keep column and row inside the screen.
    const Cell& CellAt(int column, int row) const {
        return screenRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    // Stores a cell; the row's extent grows to take it in.
    void Store(int column, int row, const Cell& cell);
    int& ExtentOf(int row) { return rowExtents[static_cast<std::size_t>(row)]; }
    int ExtentOf(int row) const { return rowExtents[static_cast<std::size_t>(row)]; }
    bool CursorInsideWindow() const;
    // The cells of a screen row up to its last written one, unwritten cells before it as blanks.
    std::string RowText(int row) const;
    // Appends the same text to `text`.
    void AppendRowText(int row, std::string& text) const;
};

// Takes the screen size from the view, blanks the model and puts the cursor at the window's top
// left; the window is the whole screen.
void ConsoleInit(ConsoleState& console, ScreenView& view);

// Scrolls the window by the line count; 0, or a count not smaller than the window's height,
// blanks the whole window. Freed rows are blank in the fill attribute.
void ScrollWindow(ConsoleState& console, ScrollDirection direction, int lines);

void PlaceCursor(ConsoleState& console, int column, int row);

// Blanks the whole window and puts the cursor at its top left: how both programs start.
void ClearScreen(ConsoleState& console);

// Writes the text at the cursor up to its end or its first zero byte: BEL rings, BS moves left (a
// cursor left of column 0 hides characters until the next CR), LF moves down and scrolls at the
// last row, CR goes to column 0, every other byte is stored and moves the cursor right. Nothing
// wraps: characters beyond the right edge are not shown.
void WriteText(ConsoleState& console, std::string_view text);

// Shows everything written so far, before the program waits for a key.
void ShowBeforeKeyWait(ConsoleState& console);

// Ends the console's output at the end of the program.
void ConsoleFinish(ConsoleState& console);

} // namespace quorvel::doslayer
