// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/images/ZoomedPicture.h"

#include "editor/ui/images/QtPictures.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>

namespace quorvel {

// Shows an indexed picture at a zoom or fitted to the widget, and reports the pixel under the
// mouse as text. Each change of picture, zoom or fit goes through ShowAtZoom, which renders the
// pixmap once, sets the widget's minimum size and refreshes the text; painting then only draws
// that pixmap. Painting and the mouse readout both take their position from Layout, so the pixel
// named is the one drawn there.
ZoomedPicture::ZoomedPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picture"));
    // Without tracking, Qt sends move events only while a mouse button is held down.
    setMouseTracking(true);
}

void ZoomedPicture::SetPicture(const QImage& indexed) {
    indexed_ = indexed;
    ShowAtZoom();
}

void ZoomedPicture::ClearPicture() {
    indexed_ = QImage();
    ShowAtZoom();
}

void ZoomedPicture::SetZoom(std::int32_t zoom) {
    // While the picture is fitted the zoom is only remembered: it takes effect once SetFit(false)
    // is called.
    zoom_ = ValidZoom(zoom);
    ShowAtZoom();
}

void ZoomedPicture::SetFit(bool on) {
    fit_ = on;
    ShowAtZoom();
}

QPixmap ZoomedPicture::FittedPicture() const {
    if (!HasPicture()) {
        return {};
    }
    // At zoom 1 and not fitted, the pixmap on screen is reused; otherwise the picture is rendered
    // anew, whatever the zoom or the widget's size.
    return zoom_ == 1 && !fit_
               ? shown_
               : QPixmap::fromImage(
                     ShownImage(indexed_, ShownPictureSize(indexed_.width(), indexed_.height())));
}

PictureLayout ZoomedPicture::Layout() const {
    if (fit_) {
        return CentredPicture(FittedToArea(indexed_.width(), indexed_.height(), width(), height()),
                              width(), height());
    }
    return LayOutPicture(indexed_.width(), indexed_.height(), zoom_, width(), height());
}

void ZoomedPicture::ShowAtZoom() {
    const ShownSize shown =
        fit_ ? FittedToArea(indexed_.width(), indexed_.height(), width(), height())
             : ZoomedPictureSize(indexed_.width(), indexed_.height(), zoom_);
    // With no picture, or a side of zero length, the pixmap is null and nothing is scaled.
    shown_ = HasPicture() && shown.Width > 0 && shown.Height > 0
                 ? QPixmap::fromImage(ShownImage(indexed_, shown))
                 : QPixmap();
    // The scroll area gives this widget at least the visible area and at least this size: it
    // scrolls over whatever is larger than the area. Fitted, nothing is larger.
    if (fit_) {
        // A minimum left over from a zoom would keep the widget from shrinking with the area.
        setMinimumSize(0, 0);
    } else {
        setMinimumSize(shown.Width, shown.Height);
    }
    UpdatePixelText();
    update();
}

void ZoomedPicture::paintEvent(QPaintEvent* event) {
    if (!HasPicture()) {
        return;
    }
    const PictureLayout layout = Layout();
    QPainter painter(this);
    painter.setClipRect(event->rect());
    // Drawn at its own size: ShownImage made every picture pixel a square of zoom x zoom screen
    // pixels and scaled the 1x picture down once, smoothly.
    painter.drawPixmap(layout.Left, layout.Top, shown_);
}

void ZoomedPicture::mouseMoveEvent(QMouseEvent* event) {
    mouse_ = event->position().toPoint();
    UpdatePixelText();
    QWidget::mouseMoveEvent(event);
}

void ZoomedPicture::leaveEvent(QEvent* event) {
    mouse_.reset();
    UpdatePixelText();
    QWidget::leaveEvent(event);
}

void ZoomedPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (fit_) {
        // The fitted picture follows the area's size.
        ShowAtZoom();
        return;
    }
    // The layout depends on the widget's size, so another pixel may now lie under a mouse that has
    // not moved.
    UpdatePixelText();
}

void ZoomedPicture::UpdatePixelText() {
    QString text;
    if (mouse_ && HasPicture()) {
        if (const auto pixel = PixelUnder(Layout(), indexed_.width(), indexed_.height(),
                                          mouse_->x(), mouse_->y())) {
            // Read from the indexed picture, not from the pixmap, whose pixels may be blended or
            // replaced by a mark's pattern.
            const auto index = static_cast<std::uint8_t>(indexed_.pixelIndex(pixel->X, pixel->Y));
            // RgbQuad is filled blue first: red 255, green 128, blue 0 goes in as 0, 128, 255, 0.
            const QRgb colour = indexed_.color(index);
            text = QString::fromStdString(
                PixelReadoutText(*pixel, index,
                                 RgbQuad{static_cast<std::uint8_t>(qBlue(colour)),
                                         static_cast<std::uint8_t>(qGreen(colour)),
                                         static_cast<std::uint8_t>(qRed(colour)), 0}));
        }
    }
    // Moving within one picture pixel gives the same text and emits nothing; leaving the picture
    // emits an empty text once.
    if (text != pixelText_) {
        pixelText_ = text;
        emit PixelTextChanged(pixelText_);
    }
}

QScrollArea* MakePictureScrollArea(ZoomedPicture* picture, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("pictureScroll"));
    area->setFrameShape(QFrame::NoFrame);
    // Resizes the picture widget with the area, which the fitted mode relies on to follow it.
    area->setWidgetResizable(true);
    // The scroll area takes ownership of the picture widget and deletes it with itself.
    area->setWidget(picture);
    return area;
}

} // namespace quorvel
