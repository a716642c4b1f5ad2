// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which cells of the thumbnail grid cycle through their frames, and the frame each shows: the
// animations under the mouse or selected run, one frame further at every tick of the animation
// timer, back to the first after the last; every other cell shows its first frame.

#include "editor/core/thumbnails/ThumbnailCells.h"

#include <cstddef>
#include <map>
#include <vector>

namespace quorvel {

// The Image Manager's animation rate: one frame every 100 ms.
inline constexpr int AnimationFrameIntervalMs = 100;

class FrameCycles {
public:
    // The cells must outlive this; after they change, Clear.
    explicit FrameCycles(const ThumbnailCells& cells) : cells_(cells) {}

    // The cells that should run now (rows of the grid; those of a single frame and those past
    // the cells are left out). A cell that runs already keeps its frame, a new one starts at its
    // first, one no longer named goes back to its first. Returns the rows whose shown frame
    // changed.
    std::vector<int> SetActive(const std::vector<int>& rows);
    // Every running cell one frame on; returns their rows.
    std::vector<int> Tick();
    // Nothing runs, every cell at its first frame (the cells changed).
    void Clear() { running_.clear(); }

    bool Running() const { return !running_.empty(); }
    bool IsRunning(int row) const { return running_.count(row) != 0; }
    // The position in the cell's Frames of the frame it shows.
    std::size_t FrameOf(int row) const;

private:
    const ThumbnailCells& cells_;
    std::map<int, std::size_t> running_; // row -> position in its Frames
};

} // namespace quorvel
