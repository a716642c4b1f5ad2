// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/WindowFit.h"

#include <algorithm>

namespace quorvel {

namespace {

// One axis: the frame's start, the client's length, what the frame adds before and after it,
// and the area's start and length.
void FitAxis(int& start, int& length, int before, int after, int areaStart, int areaLength) {
    const int margins = before + after;
    if (length + margins > areaLength) {
        length = std::max(areaLength - margins, 0);
    }
    const int frameLength = length + margins;
    if (start + frameLength > areaStart + areaLength) {
        start = areaStart + areaLength - frameLength;
    }
    start = std::max(start, areaStart);
}

} // namespace

WindowPlace FitFrameInto(WindowPlace place, const FrameMargins& frame, const ScreenArea& area) {
    FitAxis(place.left, place.width, frame.left, frame.right, area.left, area.width);
    FitAxis(place.top, place.height, frame.top, frame.bottom, area.top, area.height);
    return place;
}

} // namespace quorvel
