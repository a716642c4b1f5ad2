// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/Console.h"

#include <algorithm>
#include <string>

namespace quorvel::doslayer {

namespace {

// Keeps the screen as rows of cells, carries out the text and control characters written to it,
// and reports the changes to a view. Cells are changed before the view hears of them, so it can
// read the new state back. Cursor positions count from the window's corner, cell positions from
// the screen's. Each row's extent bounds the part that may differ from plain blanks, and code that
// changes cells must keep it up to date. ConsoleInit comes first, since the other functions rely
// on its view and rows.
constexpr char Bel = 7;
constexpr char Bs = 8;
constexpr char Lf = 10;
constexpr char Cr = 13;

// Not marked as written, so RowText drops it at a row's end, while a space that a program wrote
// stays.
const Cell PlainBlank{' ', DefaultAttribute, false};

void BlankRow(ConsoleState& console, int row) {
    const ConsoleWindow& w = console.window;
    const int end = w.column + w.columns;
    int& extent = console.ExtentOf(row);
    // The extent can shrink only when the fill is plain and the window reaches the row's last used
    // cell. With extent 30 and a window from column 10 to the right edge, columns 10 to 29 are
    // blanked and the extent becomes 10.
    if (console.fillAttribute == DefaultAttribute && end >= extent) {
        // Beyond the extent the row is blank already.
        for (int column = w.column; column < extent; ++column) {
            console.Store(column, row, PlainBlank);
        }
        extent = std::min(extent, w.column);
        return;
    }
    // A coloured blank differs from a plain one, so the window's whole width is stored, and Store
    // raises the extent to match.
    for (int column = w.column; column < end; ++column) {
        console.Store(column, row, Cell{' ', console.fillAttribute, false});
    }
}

void CopyRow(ConsoleState& console, int from, int to) {
    const ConsoleWindow& w = console.window;
    // Past both extents the rows are equally blank. The target's extent counts too: copying a row
    // of extent 5 over one of 20 must also blank columns 5 to 19.
    const int end =
        std::min(w.column + w.columns, std::max(console.ExtentOf(from), console.ExtentOf(to)));
    for (int column = w.column; column < end; ++column) {
        console.Store(column, to, console.CellAt(column, from));
    }
}

// Rotates rows top to bottom (inclusive) so that the row at `first` comes to the top.
void RotateRows(ConsoleState& console, int top, int first, int bottom) {
    // Rows and extents turn together, or an extent would describe another row's cells.
    const auto rotate = [&](auto& rows) {
        std::rotate(rows.begin() + top, rows.begin() + first, rows.begin() + bottom + 1);
    };
    rotate(console.screenRows);
    rotate(console.rowExtents);
}

void MoveRows(ConsoleState& console, ScrollDirection direction, int lines) {
    const ConsoleWindow& w = console.window;
    const int top = w.row;
    const int bottom = w.row + w.rows - 1;
    const bool fullWidth = w.column == 0 && w.columns == console.columns;
    if (direction == ScrollDirection::Up) {
        if (fullWidth) {
            // With rows 0 to 4 and 2 lines, the order becomes 2, 3, 4, 0, 1; the old top rows land
            // at the bottom, where they are blanked below.
            RotateRows(console, top, top + lines, bottom);
        } else {
            // Goes from the top down so that a row is read before it is overwritten; scrolling
            // down needs the opposite order.
            for (int row = top; row <= bottom - lines; ++row) {
                CopyRow(console, row + lines, row);
            }
        }
        for (int row = bottom - lines + 1; row <= bottom; ++row) {
            BlankRow(console, row);
        }
    } else {
        if (fullWidth) {
            // With rows 0 to 4 and 2 lines, row 3 comes first, giving 3, 4, 0, 1, 2, and the top
            // two are then blanked.
            RotateRows(console, top, bottom + 1 - lines, bottom);
        } else {
            for (int row = bottom; row >= top + lines; --row) {
                CopyRow(console, row - lines, row);
            }
        }
        for (int row = top; row < top + lines; ++row) {
            BlankRow(console, row);
        }
    }
}

void ScrollWithoutFlush(ConsoleState& console, ScrollDirection direction, int lines) {
    const ConsoleWindow& w = console.window;
    if (w.columns <= 0 || w.rows <= 0) {
        return;
    }
    // A count of 0 or less, or of the window's height or more, blanks the window, and the view is
    // told 0. MoveRows thus gets 1 to rows - 1.
    if (lines <= 0 || lines >= w.rows) {
        lines = 0;
        for (int row = w.row; row < w.row + w.rows; ++row) {
            BlankRow(console, row);
        }
    } else {
        MoveRows(console, direction, lines);
    }
    console.view->WindowScrolled(console, direction, lines);
}

// Must agree with the control characters handled in WriteText: one listed here without a case
// there would give a run of length 0, and the loop would never advance.
bool StopsARun(char c) {
    return c == '\0' || c == Bel || c == Bs || c == Lf || c == Cr;
}

// Stores ordinary characters from the cursor on, as far as the window reaches; the cursor moves
// past all of them.
void StoreAtCursor(ConsoleState& console, std::string_view run) {
    if (console.cursorColumn < 0) {
        // Left of the window after a BS at column 0: hidden until a CR brings the cursor back.
        return;
    }
    const int length = static_cast<int>(run.size());
    if (console.cursorRow >= 0 && console.cursorRow < console.window.rows) {
        // Text is cut at the window's edge, not wrapped: 5 characters from column 78 of 80 store 2
        // and leave the cursor at 83. From there the count is negative and nothing is stored.
        const int count = std::min(length, console.window.columns - console.cursorColumn);
        if (count > 0) {
            const int column = console.window.column + console.cursorColumn;
            const int row = console.window.row + console.cursorRow;
            std::vector<Cell>& cells = console.screenRows[static_cast<std::size_t>(row)];
            for (int i = 0; i < count; ++i) {
                cells[static_cast<std::size_t>(column + i)] =
                    Cell{static_cast<std::uint8_t>(run[static_cast<std::size_t>(i)]),
                         console.textAttribute, true};
            }
            // The cells were set without Store, so the extent is raised here, once for the run.
            int& extent = console.ExtentOf(row);
            extent = std::max(extent, column + count);
            console.view->CellsStored(console, column, row, count);
        }
    }
    console.cursorColumn += length;
}

void LineFeed(ConsoleState& console) {
    const int row = console.window.row + console.cursorRow;
    if (row >= 0 && row < console.rows) {
        // Reported before any scroll, while the row still holds its text at this index.
        console.view->LineEnded(console, row);
    }
    ++console.cursorRow;
    // Only a step off the last row scrolls; a cursor already below the window just moves further
    // down. The column stays, since only a CR resets it.
    if (console.cursorRow == console.window.rows) {
        ScrollWithoutFlush(console, ScrollDirection::Up, 1);
        console.cursorRow = console.window.rows - 1;
    }
}

} // namespace

bool ConsoleState::CursorInsideWindow() const {
    return cursorColumn >= 0 && cursorColumn < window.columns && cursorRow >= 0 &&
           cursorRow < window.rows;
}

void ConsoleState::Store(int column, int row, const Cell& cell) {
    screenRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = cell;
    int& extent = ExtentOf(row);
    extent = std::max(extent, column + 1);
}

std::string ConsoleState::RowText(int row) const {
    std::string text;
    AppendRowText(row, text);
    return text;
}

void ConsoleState::AppendRowText(int row, std::string& text) const {
    const std::vector<Cell>& cells = screenRows[static_cast<std::size_t>(row)];
    auto end = static_cast<std::size_t>(ExtentOf(row));
    // Only unwritten cells at the end are dropped; those between written ones come out as their
    // blanks.
    while (end > 0 && !cells[end - 1].written) {
        --end;
    }
    const std::size_t start = text.size();
    text.resize(start + end);
    for (std::size_t column = 0; column < end; ++column) {
        text[start + column] = static_cast<char>(cells[column].character);
    }
}

void ConsoleInit(ConsoleState& console, ScreenView& view) {
    console.view = &view;
    console.columns = std::max(1, view.Columns());
    console.rows = std::max(1, view.Rows());
    console.screenRows.assign(
        static_cast<std::size_t>(console.rows),
        std::vector<Cell>(static_cast<std::size_t>(console.columns), PlainBlank));
    console.rowExtents.assign(static_cast<std::size_t>(console.rows), 0);
    console.window = ConsoleWindow{0, 0, console.columns, console.rows};
    // The screen's colours are the terminal's own; its content before the start is not known,
    // and both programs blank the screen first.
    console.textAttribute = DefaultAttribute;
    console.fillAttribute = DefaultAttribute;
    console.cursorHidden = false;
    // Comes last because it calls the view, which may read the whole state.
    PlaceCursor(console, 0, 0);
}

void ScrollWindow(ConsoleState& console, ScrollDirection direction, int lines) {
    ScrollWithoutFlush(console, direction, lines);
    console.view->Flush();
}

void PlaceCursor(ConsoleState& console, int column, int row) {
    console.cursorColumn = column;
    console.cursorRow = row;
    console.view->CursorMoved(console);
    console.view->Flush();
}

void ClearScreen(ConsoleState& console) {
    ScrollWindow(console, ScrollDirection::Up, 0);
    PlaceCursor(console, 0, 0);
}

void WriteText(ConsoleState& console, std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        // A NUL ends the text, and what follows it is ignored.
        if (c == '\0') {
            break;
        }
        switch (c) {
        case Bel:
            console.view->CursorMoved(console);
            console.view->Bell();
            break;
        case Bs:
            --console.cursorColumn;
            break;
        case Lf:
            LineFeed(console);
            break;
        case Cr:
            console.cursorColumn = 0;
            break;
        default: {
            // The characters up to the next control character are stored together.
            const auto end =
                std::find_if(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), StopsARun);
            const auto length = static_cast<std::size_t>(end - text.begin()) - at;
            StoreAtCursor(console, text.substr(at, length));
            at += length;
            // The run has already been passed, so the step below must be skipped or it would lose
            // the next character.
            continue;
        }
        }
        ++at;
    }
    // The cursor is reported and the output flushed once for the whole text, even an empty one.
    console.view->CursorMoved(console);
    console.view->Flush();
}

void ShowBeforeKeyWait(ConsoleState& console) {
    console.view->BeforeKeyWait();
}

void ConsoleFinish(ConsoleState& console) {
    console.view->Finish(console);
    console.view->Flush();
}

} // namespace quorvel::doslayer
