// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The zoom of the Image Manager's picture area. At 1x a picture is shown as ShownPictureSize says:
// pixel for pixel, or scaled down to fit when it is larger than the area (the 640-wide pictures
// of version 1.4 files). At 2x, 3x and 4x every picture pixel is a square of that many screen
// pixels, the large pictures too, and the area scrolls over what does not fit. A picture smaller
// than the area stands in its middle.

#include "editor/core/images/PictureArea.h"
#include "formats/bmp/ColorTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel {

inline constexpr std::int32_t MinZoom = 1;
inline constexpr std::int32_t MaxZoom = 4;

// A zoom as read from the settings: anything outside 1..4 is 1.
std::int32_t ValidZoom(std::int32_t zoom);

// The size a width x height picture takes at `zoom` (made valid first).
ShownSize ZoomedPictureSize(std::int32_t width, std::int32_t height, std::int32_t zoom);

// Where the shown picture lies in the area it is drawn on (the visible part of the picture
// area, or the zoomed picture's own size when that is larger: then the area scrolls).
struct PictureLayout {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    ShownSize Shown;

    friend bool operator==(const PictureLayout&, const PictureLayout&) = default;
};

// The layout of a width x height picture at `zoom` on an area of areaWidth x areaHeight:
// centred (the odd pixel of the difference goes right and down), at 0 on a side where the
// picture is as large as the area or larger.
PictureLayout LayOutPicture(std::int32_t width, std::int32_t height, std::int32_t zoom,
                            std::int32_t areaWidth, std::int32_t areaHeight);

// The largest size of the width x height picture's aspect ratio that fits an area of
// areaWidth x areaHeight (the picture fitted to its panel): larger or smaller than the picture,
// each side at least 1; nothing for an empty picture or area. Scaled when smaller.
ShownSize FittedToArea(std::int32_t width, std::int32_t height, std::int32_t areaWidth,
                       std::int32_t areaHeight);

// A picture shown at `shown` centred on the area as LayOutPicture centres it.
PictureLayout CentredPicture(const ShownSize& shown, std::int32_t areaWidth,
                             std::int32_t areaHeight);

struct PicturePixel {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    friend bool operator==(const PicturePixel&, const PicturePixel&) = default;
};

// The pixel of the width x height picture laid out as `layout` under the point (x, y) of the
// area: the picture pixel nearest to the centre of the screen pixel (the one drawn there, or for
// a picture scaled down the one the screen pixel stands mostly for). Nothing outside the shown
// picture.
std::optional<PicturePixel> PixelUnder(const PictureLayout& layout, std::int32_t width,
                                       std::int32_t height, std::int32_t x, std::int32_t y);

// The read-out of the pixel under the mouse, one value a line: its place, its palette index, the
// red, green and blue (0 to 255) of that index, and for the game's two special indices what they
// mean ("x 12, y 40", "index 255", "red 252", "green 252", "blue 252", "transparent").
std::string PixelReadoutText(const PicturePixel& pixel, std::uint8_t index, const RgbQuad& colour);

} // namespace quorvel
