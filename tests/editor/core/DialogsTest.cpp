// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/Dialogs.h"

#include "common/DataError.h"
#include "common/IoError.h"
#include "editor/core/CommandStates.h"
#include "testkit/ScriptedDialogs.h"

#include <functional>
#include <gtest/gtest.h>
#include <new>

namespace {

using namespace quorvel;

// The box adds the full stop itself, so error texts are passed in without one.
TEST(Dialogs, IoErrorBoxEndsTheTextWithAFullStop) {
    EXPECT_EQ(IoErrorBox("File access denied"),
              (BoxRequest{"Quorvel", "File access denied.", BoxIcon::Stop, false}));
}

// The scripted dialogs report misuse through a callable of this shape; this one turns the report
// into a test failure.
struct GTestFailure {
    void operator()(const std::string& text) const { ADD_FAILURE() << text; }
};

// A failure ends the command with the error box, which names the file (unless the text does) and
// says what the system's terse texts mean.
TEST(Dialogs, RunCommandGuardedShowsTheErrorBox) {
    // Takes and returns the error by its own type, so that the throw below raises an IoError or a
    // DataError and not a common base of them.
    const auto inSource = [](auto error) {
        error.MarkInSourceFile();
        return error;
    };
    // Starts with a carriage return because the explanation stands on a line of its own, below the
    // full stop that ends the error text.
    const std::string cutShort =
        "\rThe file ends before the data it says it holds: it is damaged or cut short.";
    // The third argument of IoError is the system's error number, which selects the explanation;
    // without one, none is added for the file that is too large. That text already holds its path,
    // so big.pig is not put in front again. A read beyond the end gets its explanation with or
    // without an entry's name before it, and for both error types. Running out of memory has a
    // fixed text.
    const struct Case {
        std::function<void()> command;
        std::string text;
    } cases[] = {
        {[] { throw IoError("Disk full", "out.pig", ENOSPC); },
         "out.pig: Disk full.\rIts disk, or your share of it, is full."},
        {[] { throw IoError("File access denied", "/locked", EACCES); },
         "/locked: File access denied.\rYou may not read or change it: it, or its folder, is "
         "read-only or belongs to another user."},
        {[] { throw IoError("File not found", "gone.pig", ENOENT); },
         "gone.pig: File not found.\rNo file or folder has that name (any more)."},
        {[] { throw IoError("File too large: big.pig", "big.pig"); }, "File too large: big.pig."},
        {[] { throw DataError("List index out of bounds", "in.pig"); },
         "in.pig: List index out of bounds."},
        {[] { throw DataError("Read beyond end of file"); }, "Read beyond end of file." + cutShort},
        {[&] { throw inSource(IoError("Bitmap x: Read beyond end of file", "in.pig")); },
         "in.pig: Bitmap x: Read beyond end of file." + cutShort},
        {[&] { throw inSource(DataError("Bitmap x has an invalid compressed size", "in.pig")); },
         "in.pig: Bitmap x has an invalid compressed size."},
        {[] { throw std::bad_alloc(); }, "Out of memory."},
    };
    for (const Case& c : cases) {
        // New for each case, so that the count of one box below belongs to this command alone.
        quorvel::testing::BasicScriptedDialogs<GTestFailure> dialogs;
        // False tells the caller that the command did not finish; the exception itself goes no
        // further.
        EXPECT_FALSE(RunCommandGuarded(dialogs, c.command)) << c.text;
        ASSERT_EQ(dialogs.boxes.size(), 1u) << c.text;
        EXPECT_EQ(dialogs.boxes[0], (BoxRequest{"Quorvel", c.text, BoxIcon::Stop, false}));
    }
    quorvel::testing::BasicScriptedDialogs<GTestFailure> dialogs;
    // A command that throws nothing gives true and shows no box.
    EXPECT_TRUE(RunCommandGuarded(dialogs, [] {}));
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST(Dialogs, ShowMsgPutsTheTextInAngleBracketsCutTo512) {
    EXPECT_EQ(ShowMsgBox("Problem"), (BoxRequest{"ShowMsg:", "<Problem>", BoxIcon::None, true}));
    // 510 characters and the two brackets make exactly 512, the longest text that stays whole.
    EXPECT_EQ(ShowMsgBox(std::string(510, 'x')).text, "<" + std::string(510, 'x') + ">");
    // With brackets this would be 602 characters. The cut comes after they are added, so the
    // opening one and 511 characters remain.
    const std::string cut = ShowMsgBox(std::string(600, 'x')).text;
    EXPECT_EQ(cut, "<" + std::string(511, 'x')) << "the closing bracket is cut off too";
}

TEST(Dialogs, FilterEntriesAndTheirPatterns) {
    // Bars part the fields, which alternate between a description and its patterns. The pattern in
    // the description's brackets is only text and stays in it.
    EXPECT_EQ(ParseFilter("PIG files (*.pig)|*.pig"),
              (std::vector<NameFilter>{{"PIG files (*.pig)", {"*.pig"}}}));
    // A semicolon parts several patterns of one entry.
    EXPECT_EQ(ParseFilter("Pictures|*.bmp;*.dib|All files|*"),
              (std::vector<NameFilter>{{"Pictures", {"*.bmp", "*.dib"}}, {"All files", {"*"}}}));
    // An empty filter gives no entries, not one entry with an empty name.
    EXPECT_TRUE(ParseFilter("").empty());
}

TEST(CommandStates, ResourceCommandsNeedWhatTheyUse) {
    struct Case {
        EditorHoldings holdings;
        ResourceCommandStates states;
    };
    // Values are given by position, and those left out at the end keep their defaults. With the
    // first holding false every state is off, whatever the others say. The second holding governs
    // the second and third states, the third and fourth together bring the fourth and sixth, and
    // the fifth brings the seventh.
    const Case cases[] = {
        {{false, true}, {false, false, false}},
        {{true, true}, {true, true, true, false, true, false}},
        {{true, false}, {true, false, false, false, true, false}},
        {{true, true, true, true}, {true, true, true, true, true, true}},
        {{false, true, true, true}, {false, false, false, false, false, false}},
        {{true, true, false, false, true}, {true, true, true, false, true, false, true}},
        {{false, true, false, false, true}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandStatesFor(c.holdings), c.states);
    }
}

} // namespace
