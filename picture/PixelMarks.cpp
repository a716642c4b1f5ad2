// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/PixelMarks.h"

#include "formats/pig/TextureBody.h"
#include "picture/PastEdge.h"

#include <stdexcept>

namespace quorvel {

PixelMark MarkOfIndex(std::uint8_t index) {
    switch (index) {
    case TransparentIndex:
        return PixelMark::Transparent;
    case SeeThroughIndex:
        return PixelMark::SeeThrough;
    default:
        return PixelMark::None;
    }
}

bool HatchStripeAt(std::int32_t x, std::int32_t y) {
    // x + y stays the same along a line rising to the right, which slants the stripes; in row 0,
    // pixels 0 and 1 are stripe, 2 and 3 gap.
    return ((x + y) / HatchStripe) % 2 == 0;
}

RgbQuad MarkColour(PixelMark mark, std::int32_t x, std::int32_t y) {
    switch (mark) {
    case PixelMark::Transparent:
        return CheckerLight(x, y) ? CheckerLightColor : CheckerDarkColor;
    case PixelMark::SeeThrough:
        return HatchStripeAt(x, y) ? HatchStripeColor : HatchGapColor;
    case PixelMark::None:
        break;
    }
    // PixelMark::None leaves the switch and ends here, so a caller has to rule it out before
    // asking for a colour.
    throw std::invalid_argument("MarkColour: a pixel without a mark");
}

} // namespace quorvel
