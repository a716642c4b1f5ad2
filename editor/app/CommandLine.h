// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's command line, read without a display: the options, the one resource file to open
// first, and the answer to --help, --version or a refused command line.

#include <optional>
#include <string>

namespace quorvel {

struct EditorCommandLine {
    std::string pig;               // the resource file named (a path), or empty
    std::optional<int> exitStatus; // set when the program ends at once: 0 for --help and
                                   // --version (text on standard output), 2 for a refusal
    std::string text;              // what it prints then (a refusal ends with the usage)
};

// The names the editor goes by: its display name "Quorvel" (the caption of its boxes), the
// application name and desktop file name org.quorvel.Quorvel, which the window system reports as
// the windows' class (X11 WM_CLASS, the Wayland application id), so that docks and task bars
// match the windows to the desktop entry. Safe to call before any application object exists.
void SetEditorIdentity();

// Reads argv with a short-lived core application (no window system). A file:// URI, as file
// managers and launchers pass it, becomes its local path.
EditorCommandLine ReadEditorCommandLine(int argc, char* argv[]);

} // namespace quorvel
