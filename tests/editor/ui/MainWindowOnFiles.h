// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's set-up of a window test: its files in the test's folder, a screen of
// 1024 x 768 at 24 bits whatever the display the tests run on.

#include "editor/ui/MainWindow.h"

#include <string>

namespace quorvel::testing {

inline MainWindowSetup MainWindowOnFiles(Dialogs& dialogs, std::string settingsPath,
                                         std::string programDataPath, std::string pig) {
    MainWindowSetup setup;
    setup.dialogs = &dialogs;
    setup.settingsPath = std::move(settingsPath);
    setup.screenSize = QSize(1024, 768);
    setup.screenDepth = 24;
    setup.programDataPath = std::move(programDataPath);
    setup.commandLinePIG = std::move(pig);
    return setup;
}

} // namespace quorvel::testing
