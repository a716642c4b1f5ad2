// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a top-level window, frame included, inside the usable part of its screen. Before it is
// shown the frame is unknown (and without a window manager there is none); once the window
// manager has framed the window, its place is fitted again with the frame's true size.

#include "editor/core/WindowFit.h"

#include <QRect>

class QWidget;

namespace quorvel {

ScreenArea AreaOf(const QRect& rect);

// What the frame adds around the window's client area; zeros while it is not known.
FrameMargins FrameOf(const QWidget* window);

// Places the window (frame position and client size) at the place fitted into `area` with the
// frame as far as it is known now.
void PlaceInside(QWidget* window, const WindowPlace& place, const QRect& area);

// Fits the window into `area` again once, when its frame first becomes known after it is shown
// (a maximized or full-screen window is left to the window manager). Gives up a few seconds after
// the show when no frame comes.
void FitFrameWhenKnown(QWidget* window, const QRect& area);

} // namespace quorvel
