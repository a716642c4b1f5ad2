#include "editor/ui/images/QtPictures.h"

#include <cstring>

namespace quorvel {

QImage DibToImage(const Dib& dib) {
    const int width = dib.Header.Width;
    const int height = dib.Header.Height;
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> colors;
    colors.reserve(static_cast<qsizetype>(dib.Colors.size()));
    for (const RgbQuad& c : dib.Colors) {
        colors.push_back(qRgb(c.red, c.green, c.blue));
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
            const RgbQuad& c = picture.At(x, y);
            line[x] = qRgb(c.red, c.green, c.blue);
        }
    }
    return image;
}

} // namespace quorvel
