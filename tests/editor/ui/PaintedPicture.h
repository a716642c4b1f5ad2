// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a picture grabbed from an X screen shows a window that has been drawn. Until its first
// paint a window shows its background (one colour) or what lay below it (at most the two colours
// of the server's root pattern); the editor's windows and the window manager's frames draw text,
// which takes many more. A picture that is the same in two grabs one after the other is one whose
// paint has finished.

#include <QImage>
#include <QSet>

namespace quorvel::testing {

inline bool LooksPainted(const QImage& picture) {
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            colours.insert(picture.pixel(x, y));
            if (colours.size() > 2) {
                return true;
            }
        }
    }
    return false;
}

inline bool PaintedAndStill(const QImage& before, const QImage& now) {
    return !now.isNull() && now == before && LooksPainted(now);
}

} // namespace quorvel::testing
