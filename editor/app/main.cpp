// SPDX-License-Identifier: GPL-3.0-or-later
// quorvel: the desktop editor for the game's PIG resource file.

#include "common/ExitStatus.h"
#include "common/InterruptCleanup.h"
#include "editor/app/CommandLine.h"
#include "editor/app/DisplayCheck.h"
#include "editor/ui/Artwork.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/QtDialogs.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    quorvel::InstallInterruptCleanup();
    // Read before the window system is asked for, so that --help, --version and a refused
    // option answer at a terminal without a display.
    const quorvel::EditorCommandLine commandLine = quorvel::ReadEditorCommandLine(argc, argv);
    if (commandLine.exitStatus) {
        std::fputs(commandLine.text.c_str(), *commandLine.exitStatus == 0 ? stdout : stderr);
        return *commandLine.exitStatus;
    }
    if (const std::string missing = quorvel::MissingDisplayText(); !missing.empty()) {
        std::fprintf(stderr, "quorvel: %s\n", missing.c_str());
        return quorvel::ExitStatus::Failure;
    }

    quorvel::ExitOnUnreachableDisplay guard;
    QApplication app(argc, argv);
    guard.Release();
    quorvel::SetEditorIdentity();
    QApplication::setWindowIcon(quorvel::ProgramIcon());

    quorvel::QtDialogs dialogs;
    quorvel::MainWindowSetup setup;
    setup.dialogs = &dialogs;
    setup.commandLinePIG = commandLine.pig;
    quorvel::MainWindow form(setup);
    form.show();
    return app.exec();
}
