// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/bmp/PictureLimit.h"

#include "formats/bmp/BmpReader.h"

#include <string>

namespace quorvel {

// Tests a declared picture size against the two limits. The sides are compared first, so the
// product is formed only for sides within the limit; 8,000 x 8,000 just passes, 16,384 x 16,384 is
// refused.
std::optional<InputFault> PictureSizeFault(std::int64_t width, std::int64_t height) {
    if (width <= MaxPictureSide && height <= MaxPictureSide && width * height <= MaxPicturePixels) {
        return std::nullopt;
    }
    return InputFault{std::string(HugeBitmapText) + ": " + std::to_string(width) + " x " +
                      std::to_string(height) +
                      " pixels; accepted are pictures of at most 16,384 pixels a side and "
                      "64,000,000 pixels in all"};
}

} // namespace quorvel
