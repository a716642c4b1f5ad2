#pragma once
// The core's pictures as Qt images, for display only: what is saved or encoded stays in the core.

#include "formats/bmp/Dib.h"
#include "formats/bmp/RgbPicture.h"

#include <QImage>

namespace quorvel {

// An 8-bit DIB as an indexed image with its colour table (the rows turned top side up).
QImage DibToImage(const Dib& dib);

QImage RgbPictureToImage(const RgbPicture& picture);

} // namespace quorvel
