#include "picture/ImportPreview.h"

#include "picture/AlphaMapping.h"
#include "picture/PastEdge.h"

#include <algorithm>

namespace quorvel {

bool ShownTransparent(const FittedImport& fitted, std::int32_t x, std::int32_t y) {
    if (fitted.Stored.PixelAt(x, y) == TransparentIndex) {
        return true;
    }
    return std::any_of(fitted.PastEdge.begin(), fitted.PastEdge.end(), [x, y](const PixelRect& r) {
        return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
    });
}

RgbPicture ImportPreview(const FittedImport& fitted) {
    constexpr RgbQuad White{255, 255, 255, 0};
    constexpr RgbQuad Black{0, 0, 0, 0};
    RgbPicture preview;
    preview.Width = MaxFitWidth;
    preview.Height = MaxFitHeight;
    preview.Pixels.assign(std::size_t{MaxFitWidth} * MaxFitHeight, White);
    const auto set = [&preview](std::int32_t x, std::int32_t y, const RgbQuad& color) {
        if (x >= 0 && y >= 0 && x < preview.Width && y < preview.Height) {
            preview.Pixels[std::size_t(y) * std::size_t(preview.Width) + std::size_t(x)] = color;
        }
    };
    const PixelRect place = PreviewRect(fitted.Choice);
    const RgbPicture& picture = fitted.Picture;
    for (std::int32_t y = 0; y < picture.Height; ++y) {
        for (std::int32_t x = 0; x < picture.Width; ++x) {
            const std::int32_t px = place.Left + x;
            const std::int32_t py = place.Top + y;
            if (ShownTransparent(fitted, x, y)) {
                set(px, py, CheckerLight(px, py) ? CheckerLightColor : CheckerDarkColor);
                continue;
            }
            RgbQuad color = picture.At(x, y);
            color.reserved = 0; // the preview itself is opaque
            set(px, py, color);
        }
    }
    for (std::int32_t x = place.Left - 1; x <= place.Right; ++x) {
        set(x, place.Top - 1, Black);
        set(x, place.Bottom, Black);
    }
    for (std::int32_t y = place.Top - 1; y <= place.Bottom; ++y) {
        set(place.Left - 1, y, Black);
        set(place.Right, y, Black);
    }
    return preview;
}

} // namespace quorvel
