// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each cell of the thumbnail grid shows: one cell per row of the bitmap list, in the list's
// order, so that row n of the list is cell n of the grid. A cell holds the frames it cycles
// through (every frame for an animation's main row, else the row's own bitmap) and the caption
// under its picture.

#include "editor/core/images/TextureBrowser.h"
#include "editor/core/images/TextureCatalog.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quorvel {

struct ThumbnailCell {
    std::vector<std::size_t> Frames; // indexes into TextureList; the first is shown at rest
    std::string Caption;

    friend bool operator==(const ThumbnailCell&, const ThumbnailCell&) = default;
};

// The caption of a row: the bitmap's name; for a frame row of an expanded animation the name and
// the frame's number ("door01 frame 3"), since every frame has the same name.
std::string ThumbnailCaption(const TTexture& texture, bool frameRow);

class ThumbnailCells {
public:
    // The textures must stay where they are while the cells live (a new file means new cells);
    // their contents may change (a replacement keeps name and frame byte).
    explicit ThumbnailCells(const std::vector<TTexture>& textures);

    // One cell per row; a row naming no texture of the list is refused (std::out_of_range),
    // changing nothing.
    void SetRows(const std::vector<TextureRow>& rows);

    const std::vector<ThumbnailCell>& Cells() const { return cells_; }
    std::size_t Count() const { return cells_.size(); }
    const ThumbnailCell& operator[](std::size_t row) const { return cells_[row]; }
    const std::vector<TTexture>& Textures() const { return textures_; }

private:
    const std::vector<TTexture>& textures_;
    SortedTextureKeys texturesByName_;
    std::vector<ThumbnailCell> cells_;
};

} // namespace quorvel
