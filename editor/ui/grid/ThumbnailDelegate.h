// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a cell of the thumbnail grid is drawn: the picture centred in a square picture area, the
// caption below it (shortened with an ellipsis when it is wider than the cell), the selection
// and the cell under the mouse highlighted, a damaged picture framed in red (crossed out when
// nothing of it could be read).

#include "editor/ui/grid/ThumbnailStore.h"

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QSize>
#include <QStaticText>
#include <optional>
#include <vector>

namespace quorvel {

class ThumbnailDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit ThumbnailDelegate(QObject* parent = nullptr);

    void SetPictureSide(int side);
    int PictureSide() const { return side_; }
    // The size of every cell for captions in `metrics`.
    QSize CellSize(const QFontMetrics& metrics) const;
    // The rows, their captions or the font changed: the captions are laid out anew.
    void ForgetCaptions();

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int side_ = DefaultThumbnailSide;
    // Each row's caption as laid out, shortened to the cell, the first time it is drawn: laying
    // text out is the most of what a cell's paint costs.
    mutable std::vector<std::optional<QStaticText>> captions_;

    const QStaticText& Caption(const QModelIndex& index, const QStyleOptionViewItem& option,
                               int width) const;
};

// The red of a damaged picture's frame and cross.
inline constexpr unsigned DamagedCellColour = 0xffd00000;

} // namespace quorvel
