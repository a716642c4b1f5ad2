// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/grid/ThumbnailDelegate.h"

#include "editor/ui/grid/ThumbnailModel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>

namespace quorvel {

namespace {

// Room around the picture and between picture and caption.
constexpr int Padding = 6;
constexpr int CaptionGap = 3;

} // namespace

ThumbnailDelegate::ThumbnailDelegate(QObject* parent) : QAbstractItemDelegate(parent) {}

void ThumbnailDelegate::SetPictureSide(int side) {
    side_ = side;
    // The captions kept were shortened to the old cell's width.
    ForgetCaptions();
}

void ThumbnailDelegate::ForgetCaptions() {
    captions_.clear();
}

// Keeps captions by row number alone; neither text, width nor font is compared with what was laid
// out before. Whoever changes one of them must call ForgetCaptions, or old captions are drawn. The
// reference holds until captions_ is resized or cleared.
const QStaticText& ThumbnailDelegate::Caption(const QModelIndex& index,
                                              const QStyleOptionViewItem& option, int width) const {
    const auto row = static_cast<std::size_t>(index.row());
    // After ForgetCaptions the first cell drawn makes room for all rows at once; their captions
    // are still laid out one by one, when drawn.
    if (row >= captions_.size()) {
        captions_.resize(static_cast<std::size_t>(index.model()->rowCount()));
    }
    std::optional<QStaticText>& caption = captions_.at(row);
    if (!caption) {
        caption.emplace(option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                      Qt::ElideRight, width));
        // A caption with characters such as "<b>" is shown as it stands instead of being read as
        // rich text.
        caption->setTextFormat(Qt::PlainText);
        // Laid out now in the font paint draws with, so that painting finds the work done.
        caption->prepare(QTransform(), option.font);
    }
    return *caption;
}

QSize ThumbnailDelegate::CellSize(const QFontMetrics& metrics) const {
    // With a side of 64 and a font 16 high, the cell is 64 + 12 = 76 wide and 6 + 64 + 3 + 16 + 6
    // = 95 high. paint places its parts by the same constants, so both must change together.
    return {side_ + 2 * Padding, Padding + side_ + CaptionGap + metrics.height() + Padding};
}

QSize ThumbnailDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return CellSize(option.fontMetrics);
}

void ThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QRect cell = option.rect;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QPalette::ColorGroup group =
        (option.state & QStyle::State_Active) != 0 ? QPalette::Active : QPalette::Inactive;
    // The painter also draws the other cells: pen, brush and font set here must not reach them.
    painter->save();
    if (selected) {
        painter->fillRect(cell, option.palette.brush(group, QPalette::Highlight));
    } else if ((option.state & QStyle::State_MouseOver) != 0) {
        QColor hover = option.palette.color(group, QPalette::Highlight);
        // 48 of 255 is about a fifth of full strength, so the cell under the mouse stays paler
        // than a selected one.
        hover.setAlpha(48);
        painter->fillRect(cell, hover);
    }

    const QRect area(cell.x() + (cell.width() - side_) / 2, cell.y() + Padding, side_, side_);
    const QImage picture = index.data(ThumbnailModel::PictureRole).value<QImage>();
    // A null picture leaves the area empty. Otherwise a picture 61 wide in an area of 64 starts at
    // (3 + 1) / 2 = 2, with 1 pixel left on its right.
    if (!picture.isNull()) {
        // Centred; the odd pixel of the difference goes right and down, as in the picture area.
        painter->drawImage(area.x() + (area.width() - picture.width() + 1) / 2,
                           area.y() + (area.height() - picture.height() + 1) / 2, picture);
    }
    if (!index.data(ThumbnailModel::FaultRole).toString().isEmpty()) {
        // Around the whole picture area: a damaged picture may be a few pixels large.
        painter->setPen(QPen(QColor::fromRgba(DamagedCellColour), 2));
        painter->setBrush(Qt::NoBrush);
        // The pen is 2 wide and lies across the outline; one pixel further in, the whole frame
        // stays within the area.
        painter->drawRect(area.adjusted(1, 1, -1, -1));
        if (picture.isNull()) {
            painter->drawLine(area.topLeft(), area.bottomRight());
            painter->drawLine(area.topRight(), area.bottomLeft());
        }
    }

    if (index.data(ThumbnailModel::ReplacedRole).toBool()) {
        // The list's R, in the picture's top right corner on a badge that any picture leaves
        // readable.
        const QFontMetrics& metrics = option.fontMetrics;
        // QRect::right() is the last column inside, hence the + 1: in an area of columns 0 to 63,
        // a badge 16 wide starts at 48 and ends flush at 63.
        const QRect badge(area.right() - metrics.height() + 1, area.top(), metrics.height(),
                          metrics.height());
        painter->fillRect(badge, option.palette.color(group, QPalette::Highlight));
        painter->setFont(option.font);
        painter->setPen(option.palette.color(group, QPalette::HighlightedText));
        painter->drawText(badge, Qt::AlignCenter, QStringLiteral("R"));
    }

    // bottom() is the last row of the picture area, so + 1 steps below it before the gap. The
    // caption's width, the cell's less 4, is also what Caption shortens the text to.
    const QRect caption(cell.x() + 2, area.bottom() + 1 + CaptionGap, cell.width() - 4,
                        option.fontMetrics.height());
    painter->setFont(option.font);
    painter->setPen(
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QStaticText& text = Caption(index, option, caption.width());
    painter->drawStaticText(caption.x() +
                                (caption.width() - static_cast<int>(text.size().width())) / 2,
                            caption.y(), text);
    if ((option.state & QStyle::State_HasFocus) != 0) {
        QStyleOptionFocusRect focus;
        // Copies the part both options share, the rectangle included, so the frame's own rectangle
        // and background must be set after it.
        focus.QStyleOption::operator=(option);
        focus.rect = cell.adjusted(1, 1, -1, -1);
        focus.backgroundColor =
            option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
        // An option may come without a widget; the application's style draws then.
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

} // namespace quorvel
