// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Image Manager's picture area: one frame at 1x to 4x (PictureZoom.h says how it is laid
// out), drawn pixel for pixel without smoothing, its transparent and see-through pixels as their
// patterns, in a scroll area that scrolls when the zoomed picture is larger than the area; and the
// read-out of the pixel under the mouse.

#include "editor/core/images/PictureZoom.h"

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <optional>

class QScrollArea;

namespace quorvel {

class ZoomedPicture : public QWidget {
    Q_OBJECT
public:
    explicit ZoomedPicture(QWidget* parent = nullptr);

    // Shows a frame as decoded, with its palette indices.
    void SetPicture(const QImage& indexed);
    void ClearPicture();
    bool HasPicture() const { return !indexed_.isNull(); }
    // What 1x shows, whatever the zoom: the frame, or scaled down to fit the area (null when
    // nothing is shown).
    QPixmap FittedPicture() const;

    void SetZoom(std::int32_t zoom);
    std::int32_t Zoom() const { return zoom_; }
    // Fitted, the picture is as large as the visible area lets it be, its aspect ratio kept,
    // whatever the zoom.
    void SetFit(bool on);
    bool Fit() const { return fit_; }
    // Where the picture lies in this widget now.
    PictureLayout Layout() const;

    // The read-out of the pixel under the mouse (PixelReadoutText), or empty when the mouse is
    // not over the picture.
    QString PixelText() const { return pixelText_; }

signals:
    // The pixel under the mouse changed: the new PixelText(), empty when it left the picture.
    void PixelTextChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage indexed_;
    QPixmap shown_; // at the zoom
    std::int32_t zoom_ = MinZoom;
    bool fit_ = false;
    std::optional<QPoint> mouse_;
    QString pixelText_;

    // The picture drawn again for the zoom, and the widget sized to it.
    void ShowAtZoom();
    // Works the text out again for the last mouse position (the frame, the zoom or the layout
    // changed under a mouse that did not move).
    void UpdatePixelText();
};

// The picture area as the Image Manager places it: a scroll area without a frame of its own,
// its viewport showing `picture` centred when it is smaller.
QScrollArea* MakePictureScrollArea(ZoomedPicture* picture, QWidget* parent);

} // namespace quorvel
