#include "editor/ui/images/ZoomedPicture.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>

namespace quorvel {

ZoomedPicture::ZoomedPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picture"));
    setMouseTracking(true);
}

void ZoomedPicture::SetPicture(const QImage& indexed, const QPixmap& fitted) {
    indexed_ = indexed;
    // A picture that fits is its own 1x display: the same pixmap, no second copy.
    full_ = fitted.size() == indexed.size() ? fitted : QPixmap::fromImage(indexed);
    fitted_ = fitted;
    SizeToPicture();
    UpdatePixelText();
    update();
}

void ZoomedPicture::ClearPicture() {
    indexed_ = QImage();
    full_ = QPixmap();
    fitted_ = QPixmap();
    SizeToPicture();
    UpdatePixelText();
    update();
}

void ZoomedPicture::SetZoom(std::int32_t zoom) {
    zoom_ = ValidZoom(zoom);
    SizeToPicture();
    UpdatePixelText();
    update();
}

PictureLayout ZoomedPicture::Layout() const {
    return LayOutPicture(indexed_.width(), indexed_.height(), zoom_, width(), height());
}

void ZoomedPicture::SizeToPicture() {
    // The scroll area gives this widget at least the visible area and at least this size: it
    // scrolls over whatever is larger than the area.
    const ShownSize shown = ZoomedPictureSize(indexed_.width(), indexed_.height(), zoom_);
    setMinimumSize(shown.Width, shown.Height);
}

void ZoomedPicture::paintEvent(QPaintEvent* event) {
    if (!HasPicture()) {
        return;
    }
    const PictureLayout layout = Layout();
    const QRect target(layout.Left, layout.Top, layout.Shown.Width, layout.Shown.Height);
    QPainter painter(this);
    painter.setClipRect(event->rect());
    // No SmoothPixmapTransform: every picture pixel becomes a square of zoom x zoom screen
    // pixels. The scaled-down 1x picture was scaled once, smoothly, when it was decoded.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (zoom_ == 1) {
        painter.drawPixmap(target.topLeft(), fitted_);
    } else {
        painter.drawPixmap(target, full_);
    }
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
    UpdatePixelText();
}

void ZoomedPicture::UpdatePixelText() {
    QString text;
    if (mouse_ && HasPicture()) {
        if (const auto pixel = PixelUnder(Layout(), indexed_.width(), indexed_.height(),
                                          mouse_->x(), mouse_->y())) {
            text = QString::fromStdString(
                PixelStatusText(*pixel, indexed_.pixelIndex(pixel->X, pixel->Y)));
        }
    }
    if (text != pixelText_) {
        pixelText_ = text;
        emit PixelTextChanged(pixelText_);
    }
}

QScrollArea* MakePictureScrollArea(ZoomedPicture* picture, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("pictureScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(picture);
    return area;
}

} // namespace quorvel
