// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/images/QtPictures.h"

#include "editor/core/images/PictureZoom.h"
#include "formats/pig/TextureBody.h"
#include "picture/PixelMarks.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

namespace quorvel {

namespace {

QRgb ToQRgb(const RgbQuad& c) {
    return qRgb(c.red, c.green, c.blue);
}

} // namespace

QImage DibToImage(const Dib& dib) {
    const int width = dib.Header.Width;
    const int height = dib.Header.Height;
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> colors;
    colors.reserve(static_cast<qsizetype>(dib.Colors.size()));
    for (const RgbQuad& c : dib.Colors) {
        colors.push_back(ToQRgb(c));
    }
    image.setColorTable(colors);
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.scanLine(y), dib.Pixels.data() + DIBPixelOffset(dib.Header, 0, y),
                    static_cast<std::size_t>(width));
    }
    return image;
}

QImage RgbPictureToImage(const RgbPicture& picture) {
    QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
    for (int y = 0; y < picture.Height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.Width; ++x) {
            line[x] = ToQRgb(picture.At(x, y));
        }
    }
    return image;
}

namespace {

bool HasMarkedPixels(const QImage& indexed) {
    // The sizes asked once: QImage's accessors are calls into the library, not inlined.
    const int width = indexed.width();
    const int height = indexed.height();
    for (int y = 0; y < height; ++y) {
        const uchar* line = indexed.constScanLine(y);
        if (std::any_of(line, line + width,
                        [](uchar index) { return MarkOfIndex(index) != PixelMark::None; })) {
            return true;
        }
    }
    return false;
}

// The picture pixel each screen column (or row) of a side shown `shown` pixels long stands for.
std::vector<int> SourcesOf(int size, int shown, bool across) {
    const PictureLayout layout{0, 0, {across ? shown : 1, across ? 1 : shown, false}};
    std::vector<int> sources;
    for (int i = 0; i < shown; ++i) {
        const auto pixel =
            across ? PixelUnder(layout, size, 1, i, 0) : PixelUnder(layout, 1, size, 0, i);
        sources.push_back(across ? pixel->X : pixel->Y);
    }
    return sources;
}

} // namespace

QImage ShownImage(const QImage& indexed, const ShownSize& shown) {
    const QSize size(shown.Width, shown.Height);
    const Qt::TransformationMode mode =
        shown.Scaled ? Qt::SmoothTransformation : Qt::FastTransformation;
    if (!HasMarkedPixels(indexed)) {
        return indexed.size() == size ? indexed : indexed.scaled(size, Qt::IgnoreAspectRatio, mode);
    }
    if (indexed.size() == size) {
        // Pixel for pixel nothing blends: each pixel is its colour or its mark's pattern. Drawn
        // straight, as the thumbnail grid draws thousands of pictures.
        const QList<QRgb> table = indexed.colorTable();
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            const uchar* source = indexed.constScanLine(y);
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                const PixelMark mark = MarkOfIndex(source[x]);
                line[x] = mark != PixelMark::None    ? ToQRgb(MarkColour(mark, x, y))
                          : source[x] < table.size() ? table[source[x]] | 0xff000000u
                                                     : qRgb(0, 0, 0);
            }
        }
        return image;
    }
    // The colours with the marked entries see-through, over the patterns.
    QImage colours = indexed;
    colours.setColor(SeeThroughIndex, qRgba(0, 0, 0, 0));
    colours.setColor(TransparentIndex, qRgba(0, 0, 0, 0));
    const QImage top = colours.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                           .scaled(size, Qt::IgnoreAspectRatio, mode);
    QImage image(size, QImage::Format_RGB32);
    const std::vector<int> columns = SourcesOf(indexed.width(), shown.Width, true);
    const std::vector<int> rows = SourcesOf(indexed.height(), shown.Height, false);
    for (int y = 0; y < shown.Height; ++y) {
        const uchar* source = indexed.constScanLine(rows[std::size_t(y)]);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < shown.Width; ++x) {
            // An unmarked pixel is opaque except where a scaled-down edge blends it with a marked
            // neighbour: the checkerboard shows through there.
            const PixelMark mark = MarkOfIndex(source[columns[std::size_t(x)]]);
            line[x] = ToQRgb(
                MarkColour(mark == PixelMark::SeeThrough ? mark : PixelMark::Transparent, x, y));
        }
    }
    QPainter painter(&image);
    painter.drawImage(0, 0, top);
    return image;
}

} // namespace quorvel
