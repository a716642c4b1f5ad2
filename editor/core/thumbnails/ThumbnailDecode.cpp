// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/thumbnails/ThumbnailDecode.h"

#include "common/FileFault.h"
#include "editor/core/images/TextureRecord.h"

namespace quorvel {

ThumbnailPicture DecodeThumbnail(const ResourceSet& set, const TTexture& texture,
                                 const ColorTable& colors) {
    ThumbnailPicture thumbnail;
    try {
        // A fault reported through the callback is only noted, so the picture returned is still
        // kept beside it.
        thumbnail.Picture =
            BuildTextureDIB(set.PigFile(), set.DataAreaStart, texture, colors,
                            [&thumbnail](const std::string& text) { thumbnail.Fault = text; });
    } catch (const FileFault& fault) {
        // A thrown fault leaves no picture to show, and its text replaces one noted earlier.
        // Exceptions other than FileFault pass to the caller.
        thumbnail.Picture = Dib{};
        thumbnail.Fault = fault.what();
    }
    return thumbnail;
}

} // namespace quorvel
