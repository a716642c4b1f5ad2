// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the editor has a display to open its window on. Without one Qt aborts (status 134)
// with a screenful about platform plugins; the editor says why in one line and ends with 1.

#include <string>

namespace quorvel {

// Empty when a window can be tried: a platform is chosen (QT_QPA_PLATFORM, offscreen among them)
// or DISPLAY or WAYLAND_DISPLAY is set. Otherwise the one-line reason.
std::string MissingDisplayText();

// While it is held (around the construction of the application object), a platform that cannot
// be started (a DISPLAY whose server does not answer) ends the program with status 1 and one line
// on standard error, naming the first complaint of the platform plugin. The plugin's other
// messages of that time are passed on when it is released.
class ExitOnUnreachableDisplay {
public:
    ExitOnUnreachableDisplay();
    ~ExitOnUnreachableDisplay();
    ExitOnUnreachableDisplay(const ExitOnUnreachableDisplay&) = delete;
    ExitOnUnreachableDisplay& operator=(const ExitOnUnreachableDisplay&) = delete;

    void Release();
};

} // namespace quorvel
