// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/thumbnails/ThumbnailCells.h"

#include "common/TextRoutines.h"

#include <stdexcept>

namespace quorvel {

std::string ThumbnailCaption(const TTexture& texture, bool frameRow) {
    // A frame row whose texture is no animation frame falls through to the plain name.
    if (frameRow && IsAnimationFrame(texture)) {
        return texture.EntryName + " frame " + IntToText(texture.Header.AnimationFrame());
    }
    return texture.EntryName;
}

// The name index is built once from the textures and used by every SetRows, so their names and
// order must hold.
ThumbnailCells::ThumbnailCells(const std::vector<TTexture>& textures)
    : textures_(textures), texturesByName_(MakeTexturesByName(textures)) {}

void ThumbnailCells::SetRows(const std::vector<TextureRow>& rows) {
    // Filled aside and moved in at the end, so a bad index thrown by at() leaves the old cells in
    // place.
    std::vector<ThumbnailCell> cells;
    cells.reserve(rows.size());
    for (const TextureRow& row : rows) {
        const TTexture& texture = textures_.at(row.Texture);
        // An animation's main row is its frame with frame byte 64 (MakeTextureRows), as the list
        // shows it.
        const bool animation = !row.FrameRow && texture.Header.Frame == FrameFirst;
        // The braces make a list of one index; parentheses would make that many zeros.
        cells.push_back({animation ? AnimationFrames(textures_, texturesByName_, row.Texture)
                                   : std::vector<std::size_t>{row.Texture},
                         ThumbnailCaption(texture, row.FrameRow)});
    }
    cells_ = std::move(cells);
}

} // namespace quorvel
