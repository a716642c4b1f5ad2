// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bitmap decoded for the thumbnail grid. The grid decodes whatever scrolls into view, so a
// damaged body must never stop it with a message: the fault travels with the picture and the
// cell shows it.

#include "editor/core/ResourceSet.h"
#include "formats/bmp/Dib.h"

#include <string>

namespace quorvel {

struct ThumbnailPicture {
    // What could be decoded: the whole picture, the part before a fault in its body (the rest at
    // index 255), or no pixels at all (Header.Width 0) when the body could not be read.
    Dib Picture;
    std::string Fault; // empty when the body was decoded whole
};

// BuildTextureDIB's picture of a texture of `set`, with its decoding fault, or a failing read of
// the body (a body past the end of the file, an I/O error, the file no longer open) as the fault
// ("Bitmap door01: Read beyond end of file").
ThumbnailPicture DecodeThumbnail(const ResourceSet& set, const TTexture& texture,
                                 const ColorTable& colors);

} // namespace quorvel
