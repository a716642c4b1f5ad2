// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/FitPicture.h"

#include "picture/AlphaMapping.h"
#include "picture/PastEdge.h"

#include <algorithm>

namespace quorvel {

namespace {

// The source coordinate nearest to the centre of target pixel i of `count`.
std::int64_t NearestSource(std::int32_t start, std::int32_t span, std::int32_t i,
                           std::int32_t count) {
    return start + (std::int64_t{2} * i + 1) * span / (std::int64_t{2} * count);
}

// `source` of `picture` (whose values, `Width` a row, top row first, are `pixels`) sampled into
// width x height values, each new pixel taking the value of the source pixel nearest to its
// centre, `outside` where that lies outside the picture.
template <typename Value>
std::vector<Value> SampleStretched(const RgbPicture& picture, const std::vector<Value>& pixels,
                                   const PixelRect& source, std::int32_t width, std::int32_t height,
                                   Value outside) {
    std::vector<Value> values;
    values.reserve(static_cast<std::size_t>(std::max(width, 0)) *
                   static_cast<std::size_t>(std::max(height, 0)));
    // The source column of each new column, the same in every row: -1 outside the picture.
    std::vector<std::int32_t> columns;
    columns.reserve(static_cast<std::size_t>(std::max(width, 0)));
    for (std::int32_t x = 0; x < width; ++x) {
        const std::int64_t sx = NearestSource(source.Left, source.Right - source.Left, x, width);
        columns.push_back(sx >= 0 && sx < picture.Width ? static_cast<std::int32_t>(sx) : -1);
    }
    // A fit of the picture's own width takes each row whole (a picture already at the size of
    // the bitmap it replaces, the most common import).
    // (A plain loop: clang's libFuzzer build cannot take iota_view with this standard library.)
    bool wholeRows = width == picture.Width;
    for (std::int32_t x = 0; wholeRows && x < width; ++x) {
        wholeRows = columns[static_cast<std::size_t>(x)] == x;
    }
    for (std::int32_t y = 0; y < height; ++y) {
        const std::int64_t sy = NearestSource(source.Top, source.Bottom - source.Top, y, height);
        if (sy < 0 || sy >= picture.Height) {
            values.insert(values.end(), columns.size(), outside);
            continue;
        }
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(sy * picture.Width);
        if (wholeRows) {
            values.insert(values.end(), row, row + width);
            continue;
        }
        for (const std::int32_t sx : columns) {
            values.push_back(sx >= 0 ? row[sx] : outside);
        }
    }
    return values;
}

// Each pixel the nearest of all 256 entries: the rule of a 24-bit BMP file's conversion. The
// answers go straight into the rows of the DIB (IndexedDib's, the padding 0).
Dib NearestColourDib(const RgbPicture& picture, PaletteMapping& mapping) {
    PaletteMatcher& matcher = mapping.All();
    Dib dib;
    FillDIBHeader(dib.Header, picture.Width, picture.Height, 8);
    dib.Colors = mapping.Colors();
    dib.Pixels.assign(dib.Header.SizeImage, 0);
    for (std::int32_t y = 0; y < picture.Height; ++y) {
        const auto row =
            std::span(picture.Pixels)
                .subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width),
                         static_cast<std::size_t>(picture.Width));
        matcher.NearestRow(row, dib.Pixels.data() + DIBPixelOffset(dib.Header, 0, y));
    }
    return dib;
}

} // namespace

FitLimits FitLimitsOf(HeaderLayout layout) {
    return layout == HeaderLayout::LaterGame ? LaterGameFitLimits : FitLimits{};
}

FitChoice ClampFitChoice(const FitChoice& choice) {
    FitChoice clamped = choice;
    clamped.Width = std::clamp(choice.Width, 1, LaterGameFitLimits.Width);
    clamped.Height = std::clamp(choice.Height, 1, LaterGameFitLimits.Height);
    clamped.XOffset = std::clamp(choice.XOffset, 0, MaxFitOffset);
    clamped.YOffset = std::clamp(choice.YOffset, 0, MaxFitOffset);
    return clamped;
}

PixelRect SourceRect(std::int32_t pictureWidth, std::int32_t pictureHeight,
                     const FitChoice& choice) {
    if (choice.Stretched) {
        return {0, 0, pictureWidth, pictureHeight};
    }
    return {choice.XOffset, choice.YOffset, choice.XOffset + choice.Width,
            choice.YOffset + choice.Height};
}

PixelRect PreviewRect(const FitChoice& choice) {
    const std::int32_t left = (MaxFitWidth - choice.Width) / 2;
    const std::int32_t top = (MaxFitHeight - choice.Height) / 2;
    return {left, top, left + choice.Width, top + choice.Height};
}

RgbPicture CopyStretched(const RgbPicture& picture, const PixelRect& source, std::int32_t width,
                         std::int32_t height) {
    RgbPicture result;
    result.Width = std::max(width, 0);
    result.Height = std::max(height, 0);
    result.HasAlpha = picture.HasAlpha;
    // In a picture with alpha the white around it is opaque white.
    const RgbQuad outside{255, 255, 255, picture.HasAlpha ? std::uint8_t{255} : std::uint8_t{0}};
    result.Pixels = SampleStretched(picture, picture.Pixels, source, width, height, outside);
    return result;
}

std::vector<std::uint8_t> FitIndices(const RgbPicture& picture, const FitChoice& choice,
                                     std::uint8_t outside) {
    const FitChoice clamped = ClampFitChoice(choice);
    return SampleStretched(picture, picture.Indices,
                           SourceRect(picture.Width, picture.Height, clamped), clamped.Width,
                           clamped.Height, outside);
}

RgbPicture FitPicture(const RgbPicture& picture, const FitChoice& choice) {
    const FitChoice clamped = ClampFitChoice(choice);
    return CopyStretched(picture, SourceRect(picture.Width, picture.Height, clamped), clamped.Width,
                         clamped.Height);
}

FittedImport FitImportedPicture(const RgbPicture& picture, const FitChoice& choice,
                                PaletteMapping& mapping) {
    const ColorTable& palette = mapping.Colors();
    FittedImport fitted;
    fitted.Choice = ClampFitChoice(choice);
    fitted.Picture = FitPicture(picture, fitted.Choice);
    fitted.PastEdge = PastEdgeRects(picture.Width, picture.Height, fitted.Choice);
    if (HasPaletteOf(picture, palette)) {
        // The file's indices are the game's: kept as they are.
        fitted.Stored = IndexedDib(fitted.Choice.Width, fitted.Choice.Height,
                                   FitIndices(picture, fitted.Choice, TransparentIndex), palette);
    } else if (picture.HasAlpha) {
        fitted.Stored = AlphaMappedDib(fitted.Picture, mapping);
    } else {
        fitted.Stored = NearestColourDib(fitted.Picture, mapping);
    }
    // Past the edge there is no picture: those pixels are the transparent index by definition,
    // never the nearest colour to the white the fit puts there (which may be any entry, and is
    // an opaque one in a palette whose entry 255 repeats another colour).
    for (const PixelRect& rect : fitted.PastEdge) {
        for (std::int32_t y = rect.Top; y < rect.Bottom; ++y) {
            for (std::int32_t x = rect.Left; x < rect.Right; ++x) {
                fitted.Stored.Pixels[DIBPixelOffset(fitted.Stored.Header, x, y)] = TransparentIndex;
            }
        }
    }
    return fitted;
}

FittedImport FitImportedPicture(const RgbPicture& picture, const FitChoice& choice,
                                const ColorTable& palette) {
    PaletteMapping mapping(palette);
    return FitImportedPicture(picture, choice, mapping);
}

} // namespace quorvel
