// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thumbnail grid's cells as a Qt list model: row n is cell n (row n of the bitmap list). A
// cell's picture is asked for only when the view draws it, which is when it is decoded.

#include "editor/core/thumbnails/FrameCycles.h"
#include "editor/core/thumbnails/ThumbnailCells.h"
#include "editor/ui/grid/ThumbnailStore.h"

#include <QAbstractListModel>
#include <cstddef>
#include <functional>
#include <vector>

namespace quorvel {

class ThumbnailModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        PictureRole = Qt::UserRole + 1, // QImage: the frame the cell shows now (null: none)
        FaultRole,                      // QString: why it is drawn damaged; empty when whole
        ReplacedRole,                   // bool: a frame of the cell holds a replacement
    };

    ThumbnailModel(ThumbnailStore& store, QObject* parent = nullptr);

    // The cells shown and the frame each is at (both null: none); the model is reset.
    void SetCells(const ThumbnailCells* cells, const FrameCycles* cycles);
    // Runs `change` to the cells inside a reset of the model, which ends also when it throws.
    void ChangeCells(const std::function<void()>& change);
    // The rows whose cells show one of `textures`.
    std::vector<int> RowsShowing(const std::vector<std::size_t>& textures) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Selectable, and draggable for a grid that lets cells be dragged out.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    ThumbnailStore& store_;
    const ThumbnailCells* cells_ = nullptr;
    const FrameCycles* cycles_ = nullptr;

    // Whether a frame of the cell holds a replacement (the list's R).
    bool Replaced(const ThumbnailCell& cell) const;
    // Name, size and number of frames, whether it is replaced, and the fault when the picture is
    // damaged.
    QString ToolTip(const ThumbnailCell& cell, const Thumbnail& shown) const;
};

} // namespace quorvel
