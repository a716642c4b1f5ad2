// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A screen for the console programs under a fuzz target: the DOS screen's 80 x 25 cells, shown
// nowhere. The transcript's wide rows would cost more per input than the program under test.

#include "doslayer/Console.h"

namespace fuzzing {

class SilentScreen : public quorvel::doslayer::ScreenView {
public:
    int Columns() const override { return 80; }
    int Rows() const override { return 25; }

    void CellsStored(const quorvel::doslayer::ConsoleState&, int, int, int) override {}
    void WindowScrolled(const quorvel::doslayer::ConsoleState&, quorvel::doslayer::ScrollDirection,
                        int) override {}
    void LineEnded(const quorvel::doslayer::ConsoleState&, int) override {}
    void CursorMoved(const quorvel::doslayer::ConsoleState&) override {}
    void Bell() override {}
    void Flush() override {}
    void Finish(const quorvel::doslayer::ConsoleState&) override {}
};

} // namespace fuzzing
