// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/grid/ThumbnailStore.h"

#include "editor/core/images/PictureArea.h"
#include "editor/core/thumbnails/ThumbnailDecode.h"
#include "editor/ui/images/QtPictures.h"

#include <algorithm>

namespace quorvel {

// Get looks a texture up in the cache, and on a miss decodes it and stores it with its size in
// bytes, by which the cache is bounded. The kept pictures depend on the file, the palette and the
// side, so changing one of these clears the cache, while Forget drops single textures.
ThumbnailStore::ThumbnailStore(std::size_t limitBytes)
    : side_(DefaultThumbnailSide), cache_(limitBytes) {}

void ThumbnailStore::SetSource(const ResourceSet* resources, const PaletteInUse* palette) {
    resources_ = resources;
    palette_ = palette;
    cache_.Clear();
}

void ThumbnailStore::SetPictureSide(int side) {
    if (side != side_) {
        // A side of 0 or less becomes 1, which keeps the square given to FitPictureSize positive.
        side_ = std::max(side, 1);
        cache_.Clear();
    }
}

Thumbnail ThumbnailStore::Get(std::size_t texture) {
    if (const Thumbnail* cached = cache_.Find(texture)) {
        // The copy shares its pixels with the cached image, as QImage does, and outlives the
        // entry.
        return *cached;
    }
    Thumbnail thumbnail = Decode(texture);
    ++decodes_;
    // A fault's text and the picture's pixels are what it holds; the text is small beside them.
    const auto bytes = static_cast<std::size_t>(thumbnail.image.sizeInBytes()) +
                       static_cast<std::size_t>(thumbnail.fault.size()) * sizeof(QChar) +
                       sizeof(Thumbnail);
    // The size was taken above because the move empties the thumbnail.
    return *cache_.Put(texture, std::move(thumbnail), bytes);
}

void ThumbnailStore::Forget(const std::vector<std::size_t>& textures) {
    for (std::size_t texture : textures) {
        cache_.Erase(texture);
    }
}

Thumbnail ThumbnailStore::Decode(std::size_t texture) const {
    // An index past the list gives an empty thumbnail instead of an exception.
    if (!resources_ || !palette_ || texture >= resources_->TextureList.size()) {
        return {};
    }
    const ThumbnailPicture decoded =
        DecodeThumbnail(*resources_, resources_->TextureList[texture], palette_->Colors);
    Thumbnail thumbnail{QImage(), QString::fromStdString(decoded.Fault)};
    if (decoded.Picture.Header.Width > 0 && decoded.Picture.Header.Height > 0) {
        const QImage indexed = DibToImage(decoded.Picture);
        // Kept in the screen's format: an indexed picture would be converted again at every
        // paint of its cell.
        thumbnail.image =
            ShownImage(indexed, FitPictureSize(indexed.width(), indexed.height(), side_, side_))
                .convertToFormat(QImage::Format_RGB32);
    }
    return thumbnail;
}

} // namespace quorvel
