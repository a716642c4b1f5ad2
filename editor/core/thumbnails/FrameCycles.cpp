// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/thumbnails/FrameCycles.h"

namespace quorvel {

std::vector<int> FrameCycles::SetActive(const std::vector<int>& rows) {
    // Built beside the old map, which is still needed for the kept frames and the comparison
    // below.
    std::map<int, std::size_t> running;
    for (int row : rows) {
        // The sign is tested before the cast, which would make a negative row huge.
        if (row < 0 || static_cast<std::size_t>(row) >= cells_.Count() ||
            cells_[static_cast<std::size_t>(row)].Frames.size() < 2) {
            continue;
        }
        const auto found = running_.find(row);
        // A row named twice is entered once, as emplace leaves an existing key alone.
        running.emplace(row, found != running_.end() ? found->second : 0);
    }
    std::vector<int> changed;
    for (const auto& [row, frame] : running_) {
        // A stopped cell already at frame 0 looks the same, so it is not reported.
        if (frame != 0 && running.count(row) == 0) {
            changed.push_back(row);
        }
    }
    running_ = std::move(running);
    return changed;
}

std::vector<int> FrameCycles::Tick() {
    std::vector<int> advanced;
    advanced.reserve(running_.size());
    for (auto& [row, frame] : running_) {
        // SetActive admits only cells of two or more frames, so the divisor is not zero; three
        // frames run 0, 1, 2, 0.
        frame = (frame + 1) % cells_[static_cast<std::size_t>(row)].Frames.size();
        advanced.push_back(row);
    }
    return advanced;
}

std::size_t FrameCycles::FrameOf(int row) const {
    const auto found = running_.find(row);
    return found != running_.end() ? found->second : 0;
}

} // namespace quorvel
