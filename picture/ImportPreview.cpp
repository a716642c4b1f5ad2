// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/ImportPreview.h"

namespace quorvel {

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
    // The stored indices' colours, not the picture's own: the preview shows the picture as the
    // game palette renders it.
    const Dib& stored = fitted.Stored;
    for (std::int32_t y = 0; y < stored.Header.Height; ++y) {
        for (std::int32_t x = 0; x < stored.Header.Width; ++x) {
            const std::int32_t px = place.Left + x;
            const std::int32_t py = place.Top + y;
            // Past the picture's edge the stored index is already the transparent one.
            const PixelMark mark = MarkOfIndex(stored.PixelAt(x, y));
            if (mark != PixelMark::None) {
                set(px, py, MarkColour(mark, px, py));
                continue;
            }
            RgbQuad color = stored.Colors[stored.PixelAt(x, y)];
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
