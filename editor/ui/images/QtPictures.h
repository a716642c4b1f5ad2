// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The core's pictures as Qt images, for display only: what is saved or encoded stays in the core.

#include "editor/core/images/PictureArea.h"
#include "formats/bmp/Dib.h"
#include "formats/bmp/RgbPicture.h"

#include <QImage>

namespace quorvel {

// An 8-bit DIB as an indexed image with its colour table (the rows turned top side up).
QImage DibToImage(const Dib& dib);

QImage RgbPictureToImage(const RgbPicture& picture);

// An indexed picture as the editor draws it at `shown` size: each picture pixel a square of
// screen pixels (scaled down smoothly when `shown` is Scaled), and the game's transparent and
// see-through pixels as their patterns (PixelMarks.h) laid out from the top left screen pixel.
// Scaled down, a screen pixel shows the pattern of the picture pixel nearest to its centre, and
// the colours of its neighbours blend into it at the edges.
QImage ShownImage(const QImage& indexed, const ShownSize& shown);

} // namespace quorvel
