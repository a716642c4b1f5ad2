// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/Console.h"

#include "doslayer/AnsiScreen.h"
#include "doslayer/TerminalText.h"
#include "doslayer/TranscriptScreen.h"

#include <cctype>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace doslayer = quorvel::doslayer;

using doslayer::ConsoleState;
using doslayer::ScrollDirection;

// A screen of a chosen size that counts the bells.
class SmallScreen : public doslayer::ScreenView {
public:
    SmallScreen(int columns, int rows) : columns_(columns), rows_(rows) {}
    int Columns() const override { return columns_; }
    int Rows() const override { return rows_; }
    void CellsStored(const ConsoleState&, int, int, int) override {}
    void WindowScrolled(const ConsoleState&, ScrollDirection, int) override {}
    void LineEnded(const ConsoleState&, int) override {}
    void CursorMoved(const ConsoleState&) override {}
    void Bell() override { ++bells; }
    void Flush() override {}
    void Finish(const ConsoleState&) override {}
    int bells = 0;

private:
    int columns_;
    int rows_;
};

// RowText leaves off the blanks at the end of a row, so a blank row reads as "" and expected rows
// need no padding; leading blanks stay, as in " b".
std::vector<std::string> Rows(const ConsoleState& console) {
    std::vector<std::string> rows;
    for (int row = 0; row < console.rows; ++row) {
        rows.push_back(console.RowText(row));
    }
    return rows;
}

// A text and what it leaves on a new screen, with the cursor counted from 0. `what` also becomes
// the test's name, so it must stay unique once its punctuation has turned into underscores.
struct WriteCase {
    const char* what;
    std::string text;
    std::vector<std::string> rows; // of a 10 x 3 screen
    int cursorColumn;
    int cursorRow;
};

class WriteTextOnSmallScreen : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteTextOnSmallScreen, ShowsWhatTheControlCharactersLeave) {
    const WriteCase& c = GetParam();
    SmallScreen screen(10, 3);
    ConsoleState console;
    // Ties the console to its screen before anything is written. The checks then read the
    // console's own cells, because SmallScreen draws nothing.
    doslayer::ConsoleInit(console, screen);
    doslayer::WriteText(console, c.text);
    EXPECT_EQ(Rows(console), c.rows);
    EXPECT_EQ(console.cursorColumn, c.cursorColumn);
    EXPECT_EQ(console.cursorRow, c.cursorRow);
}

// Text past column 10 is dropped, not wrapped: "kl" is lost and the CR LF leads to row 1. After a
// backspace at column 0, "xyz" and, beyond the LF, "q" stay hidden until the CR; "r" then lands at
// column 0 of row 1. The text with a zero byte is given its length of 5, since a bare literal
// would already end at the zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteTextOnSmallScreen,
    testing::Values(
        WriteCase{"plain", "abc", {"abc", "", ""}, 3, 0},
        WriteCase{"clipped at the right edge, CR LF goes on",
                  "abcdefghijkl\r\nxy",
                  {"abcdefghij", "xy", ""},
                  2,
                  1},
        WriteCase{"BS moves left", "ab\bc", {"ac", "", ""}, 2, 0},
        WriteCase{"BS at column 0 hides until CR", "\bxyz\nq\rr", {"", "r", ""}, 1, 1},
        WriteCase{"LF keeps the column", "a\nb", {"a", " b", ""}, 2, 1},
        WriteCase{"LF on the last row scrolls", "1\r\n2\r\n3\r\n4", {"2", "3", "4"}, 1, 2},
        WriteCase{"other control codes are stored",
                  "\x01\x06\t\x0b\x0c",
                  {"\x01\x06\t\x0b\x0c", "", ""},
                  5,
                  0},
        WriteCase{"a zero byte ends the text", std::string("ab\0cd", 5), {"ab", "", ""}, 2, 0},
        WriteCase{"BEL is not stored", "a\ab", {"ab", "", ""}, 2, 0}),
    [](const testing::TestParamInfo<WriteCase>& testInfo) {
        // Googletest takes only letters, digits and underscores in such names. The cast is needed
        // because isalnum is undefined for negative char values.
        std::string name = testInfo.param.what;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(WriteText, BelRingsTheBell) {
    SmallScreen screen(10, 3);
    ConsoleState console;
    doslayer::ConsoleInit(console, screen);
    doslayer::WriteText(console, "\a\a");
    EXPECT_EQ(screen.bells, 2);
}

TEST(ScrollWindow, FreedRowsAreBlankInTheFillAttribute) {
    SmallScreen screen(4, 3);
    ConsoleState console;
    doslayer::ConsoleInit(console, screen);
    // Two different attributes, so that a cell shows whether text or a scroll filled it.
    console.textAttribute = 0x1E;
    console.fillAttribute = 0x4F;
    // The third LF is on the last row and scrolls once: "aa" is lost, the other rows move up, and
    // row 2 is freed.
    doslayer::WriteText(console, "aa\r\nbb\r\ncc\r\n");
    EXPECT_EQ(Rows(console), (std::vector<std::string>{"bb", "cc", ""}));
    EXPECT_EQ(console.cursorRow, 2);
    EXPECT_EQ(console.CellAt(0, 2).character, ' ');
    EXPECT_EQ(console.CellAt(0, 2).attribute, 0x4F);
    EXPECT_EQ(console.CellAt(0, 0).attribute, 0x1E);

    // Scrolling down frees row 0 and pushes the blank bottom row out.
    doslayer::ScrollWindow(console, ScrollDirection::Down, 1);
    EXPECT_EQ(Rows(console), (std::vector<std::string>{"", "bb", "cc"}));
    EXPECT_EQ(console.CellAt(3, 0).attribute, 0x4F);

    // Zero lines clears the whole window, as do the full height of 3 and anything above it. The
    // "x" makes sure that each round has something to clear.
    for (const int lines : {0, 3, 7}) {
        doslayer::WriteText(console, "x");
        doslayer::ScrollWindow(console, ScrollDirection::Up, lines);
        EXPECT_EQ(Rows(console), (std::vector<std::string>{"", "", ""})) << lines;
    }
}

// A line is written out from the cells when it is left, not character by character, so "abc", CR,
// "Z" comes out as "Zbc".
TEST(TranscriptScreen, WritesEachLineAsItStandsWhenAnLfLeavesIt) {
    std::ostringstream out;
    doslayer::TranscriptScreen screen(out);
    ConsoleState console;
    doslayer::ConsoleInit(console, screen);
    // The trailing blank stays; a CR overwrites; the last line has no line end.
    doslayer::WriteText(console, "as in X \r\n\nabc\rZ\r\nError code: 2");
    // No LF leaves the last line, so it is this call that writes it, with a line end.
    doslayer::ConsoleFinish(console);
    EXPECT_EQ(out.str(), "as in X \n\nZbc\nError code: 2\n");
}

// Control bytes show as "?", the bytes from 0x80 up as the DOS code page's characters in UTF-8:
// on a terminal and in the transcript alike, so that a name never sends a sequence.
TEST(TerminalText, ControlBytesAsQuestionMarksTheUpperHalfAsCodePage437) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // Just the control byte is replaced: the "[2J" after an escape stays as harmless text. One
    // upper byte can become several in UTF-8, so the shown text may be longer than the original.
    const Case cases[] = {
        {"\x1b[2J.RDL", "?[2J.RDL"},
        {"\t\x7f~ A", "??~ A"},
        {"\x80\x82\x9b\x9f", "Çé¢ƒ"},
        {"\xb0\xc4\xdb\xe1\xfe\xff", "░─█ß■ "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doslayer::ShownOnTerminal(c.text), c.shown);
        std::ostringstream out;
        doslayer::TranscriptScreen screen(out);
        ConsoleState console;
        doslayer::ConsoleInit(console, screen);
        doslayer::WriteText(console, c.text + "\r\n");
        // ConsoleFinish is not called here; the LF alone has already sent the line out.
        EXPECT_EQ(out.str(), c.shown + "\n");
    }
    std::string printable;
    // From the blank up to 0x7E characters pass unchanged; 0x7F is a control byte and is left out.
    for (int c = 0x20; c < 0x7F; ++c) {
        printable.push_back(static_cast<char>(c));
    }
    EXPECT_EQ(doslayer::ShownOnTerminal(printable), printable);
}

TEST(AnsiScreen, ShowsControlBytesOfTextAsPlainCharacters) {
    // A pipe takes the terminal's place: the screen draws into one end and the test reads the
    // bytes from the other.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        // The inner scope destroys the screen before the pipe is read, so that whatever it still
        // writes at its end is in there too.
        doslayer::AnsiScreen screen(fds[1]);
        ConsoleState console;
        doslayer::ConsoleInit(console, screen);
        // The literal is split because a hex escape takes in all hex digits that follow: "\x07b"
        // and "\x9bc" would each be read as a single escape.
        doslayer::WriteText(console, "a\x1b]0;x\x07"
                                     "b\x9b"
                                     "c");
    }
    // With the writing end closed, the read below returns even if nothing was drawn, instead of
    // waiting forever.
    close(fds[1]);
    char buffer[4096];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    close(fds[0]);
    // A failed read gives -1, which must not become a huge length; the text is then empty and the
    // searches for drawn text fail.
    const std::string drawn(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    EXPECT_NE(drawn.find("a?]0;x"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("b¢c"), std::string::npos) << drawn; // CP437 0x9B
    EXPECT_EQ(drawn.find("\x9b"), std::string::npos);
    EXPECT_NE(drawn.find('\a'), std::string::npos); // the BEL rings
}

} // namespace
