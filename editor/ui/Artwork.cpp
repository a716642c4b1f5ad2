// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <optional>

namespace quorvel {

namespace {

std::optional<QCursor>& TheAudioCursor() {
    static std::optional<QCursor> cursor;
    return cursor;
}

// A tile mosaic in warm game colours inside a rounded frame: resource pictures in a file.
QPixmap IconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QLinearGradient back(0, 0, s, s);
    back.setColorAt(0, QColor(54, 62, 88));
    back.setColorAt(1, QColor(18, 20, 34));
    p.setPen(QPen(QColor(200, 170, 90), s / 24));
    p.setBrush(back);
    p.drawRoundedRect(QRectF(s / 16, s / 16, s * 7 / 8, s * 7 / 8), s / 6, s / 6);
    const QColor tiles[] = {QColor(214, 96, 40), QColor(236, 184, 64), QColor(120, 160, 72),
                            QColor(72, 132, 196)};
    const qreal cell = s * 0.3;
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(tiles[i]);
        p.drawRoundedRect(QRectF(s * 0.19 + (i % 2) * (cell + s * 0.02),
                                 s * 0.19 + (i / 2) * (cell + s * 0.02), cell, cell),
                          s / 20, s / 20);
    }
    return pixmap;
}

} // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64}) {
        icon.addPixmap(IconPixmap(size));
    }
    return icon;
}

QPixmap AboutPicture() {
    const int w = 120;
    const int h = 120;
    QPixmap pixmap(w, h);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A mine corridor in perspective, lit from its far end.
    QRadialGradient light(w / 2.0, h / 2.0, w * 0.7);
    light.setColorAt(0, QColor(255, 214, 140));
    light.setColorAt(0.25, QColor(150, 88, 42));
    light.setColorAt(1, QColor(20, 14, 12));
    p.fillRect(0, 0, w, h, light);
    p.setPen(QPen(QColor(60, 40, 28), 2));
    const QRectF inner(w * 0.38, h * 0.38, w * 0.24, h * 0.24);
    for (int i = 0; i < 4; ++i) {
        const qreal t = i / 4.0;
        const QRectF r(inner.left() * t, inner.top() * t, w - (w - inner.width()) * t,
                       h - (h - inner.height()) * t);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
    p.drawLine(QPointF(0, 0), inner.topLeft());
    p.drawLine(QPointF(w, 0), inner.topRight());
    p.drawLine(QPointF(0, h), inner.bottomLeft());
    p.drawLine(QPointF(w, h), inner.bottomRight());
    p.drawPixmap(w - 40, h - 40, IconPixmap(36));
    return pixmap;
}

void LoadAudioCursor() {
    // A loudspeaker with sound waves; the hot spot is the speaker's mouth.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath speaker;
    speaker.moveTo(3, 12);
    speaker.lineTo(9, 12);
    speaker.lineTo(17, 5);
    speaker.lineTo(17, 27);
    speaker.lineTo(9, 20);
    speaker.lineTo(3, 20);
    speaker.closeSubpath();
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::black);
    p.drawPath(speaker);
    for (const int r : {5, 9}) {
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(18 - r, 16 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(18 - r, 16 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
    }
    p.end();
    TheAudioCursor() = QCursor(pixmap, 3, 16);
}

void ReleaseAudioCursor() {
    TheAudioCursor().reset();
}

QCursor AudioCursor() {
    return TheAudioCursor().value_or(QCursor(Qt::ArrowCursor));
}

} // namespace quorvel
