// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fitting the main window, frame included, into the part of the screen that windows may use (the
// screen less panels and docks). A place here is what the settings keep: the left and top of the
// window's frame and the size of its client area.

#include "editor/core/EditorSettings.h"

namespace quorvel {

// A rectangle of the screen in its own coordinates (a second screen may start right of 0).
struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// What the window manager's frame adds on each side of the client area (0 without one, or
// while the frame is not yet known).
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const FrameMargins&, const FrameMargins&) = default;
};

// The place whose whole frame lies inside the area: a place that fits is kept as it is; a frame
// wider or taller than the area is shrunk to it; a frame that reaches past an edge is moved in.
WindowPlace FitFrameInto(WindowPlace place, const FrameMargins& frame, const ScreenArea& area);

} // namespace quorvel
