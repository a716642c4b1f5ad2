// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thumbnail grid's pictures: each bitmap decoded the first time its cell is drawn, drawn at
// the size of the cell's picture area (its own size when it fits, else scaled down keeping its
// shape) with its transparent and see-through pixels marked, in the palette in use, and kept in a
// cache of bounded size.

#include "editor/core/PaletteInUse.h"
#include "editor/core/ResourceSet.h"
#include "editor/core/thumbnails/ByteBoundedCache.h"

#include <QImage>
#include <QString>
#include <cstddef>
#include <vector>

namespace quorvel {

// One bitmap as its cell draws it.
struct Thumbnail {
    QImage image;  // null when nothing of the bitmap could be read
    QString fault; // why the bitmap is drawn damaged or not at all; empty when it is whole
};

// The side of the square a picture is fitted into unless the grid is told otherwise: room for
// the 64 x 64 textures most bitmaps are, at their size.
inline constexpr int DefaultThumbnailSide = 96;

// 48 MB: some 3,000 thumbnails of 64 x 64, more than a screen of the largest cells shows.
inline constexpr std::size_t DefaultThumbnailCacheBytes = std::size_t{48} << 20;

class ThumbnailStore {
public:
    explicit ThumbnailStore(std::size_t limitBytes = DefaultThumbnailCacheBytes);

    // The file and palette the pictures come from (null: none, every cell empty); the cache
    // starts again.
    void SetSource(const ResourceSet* resources, const PaletteInUse* palette);
    // The side of the square each picture is fitted into; the cache starts again.
    void SetPictureSide(int side);
    int PictureSide() const { return side_; }

    // The thumbnail of TextureList[texture], decoded now when it is not in the cache.
    Thumbnail Get(std::size_t texture);
    // The textures changed (a replacement, a revert, an undo): decoded anew when next drawn.
    void Forget(const std::vector<std::size_t>& textures);

    std::size_t CachedBytes() const { return cache_.Bytes(); }
    std::size_t LimitBytes() const { return cache_.Limit(); }
    std::size_t CachedCount() const { return cache_.Count(); }
    // How many bitmaps have been decoded since the store was made.
    std::size_t Decodes() const { return decodes_; }

private:
    const ResourceSet* resources_ = nullptr;
    const PaletteInUse* palette_ = nullptr;
    int side_;
    ByteBoundedCache<std::size_t, Thumbnail> cache_;
    std::size_t decodes_ = 0;

    Thumbnail Decode(std::size_t texture) const;
};

} // namespace quorvel
