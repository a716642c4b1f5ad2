#pragma once
// The Image Manager's picture area: one frame at 1x to 4x (PictureZoom.h says how it is laid
// out), drawn pixel for pixel without smoothing, in a scroll area that scrolls when the zoomed
// picture is larger than the area; and the pixel under the mouse.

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

    // Shows a frame: `indexed` as decoded (its palette indices, and what 2x to 4x draw), `fitted`
    // what 1x draws (the frame itself, or scaled down to fit the area).
    void SetPicture(const QImage& indexed, const QPixmap& fitted);
    void ClearPicture();
    bool HasPicture() const { return !indexed_.isNull(); }
    // What 1x shows (null when nothing is shown).
    const QPixmap& FittedPicture() const { return fitted_; }

    void SetZoom(std::int32_t zoom);
    std::int32_t Zoom() const { return zoom_; }
    // Where the picture lies in this widget now.
    PictureLayout Layout() const;

    // The status line's text for the pixel under the mouse ("x 12, y 40: index 193"), or empty
    // when the mouse is not over the picture.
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
    QPixmap full_;
    QPixmap fitted_;
    std::int32_t zoom_ = MinZoom;
    std::optional<QPoint> mouse_;
    QString pixelText_;

    void SizeToPicture();
    // Works the text out again for the last mouse position (the frame, the zoom or the layout
    // changed under a mouse that did not move).
    void UpdatePixelText();
};

// The picture area as the Image Manager places it: a scroll area without a frame of its own,
// its viewport showing `picture` centred when it is smaller.
QScrollArea* MakePictureScrollArea(ZoomedPicture* picture, QWidget* parent);

} // namespace quorvel
