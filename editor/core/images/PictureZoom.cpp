// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/PictureZoom.h"

#include "picture/PixelMarks.h"

#include <algorithm>

namespace quorvel {

namespace {

// Screen pixel `offset` of a side shown `shown` pixels long over `size` picture pixels: the
// picture pixel under its centre. In 64 bits: a header's sizes times the zoom pass 32 bits.
std::int32_t SourceOf(std::int32_t offset, std::int32_t size, std::int32_t shown) {
    // This is (offset + 1/2) x size / shown, doubled to stay in integers and rounded down. For 640
    // pixels shown as 320, offset 0 gives 640 / 640 = 1 and offset 319 gives 639. Any offset below
    // `shown` gives a result below `size`.
    return static_cast<std::int32_t>((2 * std::int64_t{offset} + 1) * size /
                                     (2 * std::int64_t{shown}));
}

} // namespace

// A value out of range goes to 1x and not to the nearer limit: 5 becomes 1, not 4.
std::int32_t ValidZoom(std::int32_t zoom) {
    return zoom >= MinZoom && zoom <= MaxZoom ? zoom : MinZoom;
}

ShownSize ZoomedPictureSize(std::int32_t width, std::int32_t height, std::int32_t zoom) {
    const std::int32_t valid = ValidZoom(zoom);
    // Only 1x may shrink a picture to the fixed picture area. The larger zooms multiply its full
    // size, so 2x of a 640-wide picture is 1280 wide.
    if (valid == 1) {
        return ShownPictureSize(width, height);
    }
    return {width * valid, height * valid, false};
}

// The area given here only places the picture; its size comes from the zoom and, at 1x, from the
// fixed picture area.
PictureLayout LayOutPicture(std::int32_t width, std::int32_t height, std::int32_t zoom,
                            std::int32_t areaWidth, std::int32_t areaHeight) {
    return CentredPicture(ZoomedPictureSize(width, height, zoom), areaWidth, areaHeight);
}

PictureLayout CentredPicture(const ShownSize& shown, std::int32_t areaWidth,
                             std::int32_t areaHeight) {
    PictureLayout layout;
    layout.Shown = shown;
    // A 63-wide picture in a 320-wide area gets 257 / 2 = 128 pixels on its left and 129 on its
    // right. A picture larger than the area would give a negative offset, so 0 keeps its first
    // pixels reachable.
    layout.Left = std::max(0, (areaWidth - shown.Width) / 2);
    layout.Top = std::max(0, (areaHeight - shown.Height) / 2);
    return layout;
}

// Unlike FitPictureSize this also enlarges. For 64 x 32 in 320 x 200, 64 x 200 is at least 32 x
// 320, so the width becomes 320 and the height 160.
ShownSize FittedToArea(std::int32_t width, std::int32_t height, std::int32_t areaWidth,
                       std::int32_t areaHeight) {
    // Besides answering for empty sizes, this keeps the divisions below from dividing by zero.
    if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0) {
        return {};
    }
    // The side that meets the area first sets the scale: compare width / areaWidth with
    // height / areaHeight, in 64 bits.
    ShownSize shown;
    if (std::int64_t{width} * areaHeight >= std::int64_t{height} * areaWidth) {
        shown.Width = areaWidth;
        // Adding half the divisor rounds to the nearest pixel, and the minimum of 1 keeps a very
        // flat picture visible.
        shown.Height = static_cast<std::int32_t>(std::max<std::int64_t>(
            (2 * std::int64_t{height} * areaWidth + width) / (2 * std::int64_t{width}), 1));
    } else {
        shown.Height = areaHeight;
        shown.Width = static_cast<std::int32_t>(std::max<std::int64_t>(
            (2 * std::int64_t{width} * areaHeight + height) / (2 * std::int64_t{height}), 1));
    }
    shown.Scaled = shown.Width < width || shown.Height < height;
    return shown;
}

// Width and height must be those of the picture the layout was made for, since the shown size is
// mapped back onto them. The bounds test also ensures that the shown sides are above zero before
// SourceOf divides by them.
std::optional<PicturePixel> PixelUnder(const PictureLayout& layout, std::int32_t width,
                                       std::int32_t height, std::int32_t x, std::int32_t y) {
    const std::int32_t dx = x - layout.Left;
    const std::int32_t dy = y - layout.Top;
    if (dx < 0 || dy < 0 || dx >= layout.Shown.Width || dy >= layout.Shown.Height) {
        return std::nullopt;
    }
    return PicturePixel{SourceOf(dx, width, layout.Shown.Width),
                        SourceOf(dy, height, layout.Shown.Height)};
}

std::string PixelReadoutText(const PicturePixel& pixel, std::uint8_t index, const RgbQuad& colour) {
    std::string text = "x " + std::to_string(pixel.X) + ", y " + std::to_string(pixel.Y) +
                       "\nindex " + std::to_string(index) + "\nred " + std::to_string(colour.red) +
                       "\ngreen " + std::to_string(colour.green) + "\nblue " +
                       std::to_string(colour.blue);
    // The mark follows the index and not the colour, so two indices of the same colour can read
    // differently.
    switch (MarkOfIndex(index)) {
    case PixelMark::Transparent:
        return text + "\ntransparent";
    case PixelMark::SeeThrough:
        return text + "\nsee-through";
    case PixelMark::None:
        break;
    }
    return text;
}

} // namespace quorvel
