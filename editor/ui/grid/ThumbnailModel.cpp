// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/grid/ThumbnailModel.h"

#include <algorithm>

namespace quorvel {

// Answers the view from cells and cycles it holds by pointer but does not own; while the cells are
// null the model has no rows. A request for a picture goes from the row to its cell, from there to
// the frame the cycle is at, and then to the store, which returns a kept thumbnail or decodes one.
// Changes to the cells have to run through ChangeCells, or be followed by SetCells, so that the
// view lets go of its old indexes.
ThumbnailModel::ThumbnailModel(ThumbnailStore& store, QObject* parent)
    : QAbstractListModel(parent), store_(store) {}

void ThumbnailModel::SetCells(const ThumbnailCells* cells, const FrameCycles* cycles) {
    beginResetModel();
    cells_ = cells;
    cycles_ = cycles;
    endResetModel();
}

void ThumbnailModel::ChangeCells(const std::function<void()>& change) {
    beginResetModel();
    // The exception reaches the caller after the reset is closed: a beginResetModel without its
    // end would leave the views on indexes from before the change.
    try {
        change();
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

std::vector<int> ThumbnailModel::RowsShowing(const std::vector<std::size_t>& textures) const {
    std::vector<int> rows;
    if (!cells_) {
        return rows;
    }
    // Marked by index: every texture of a file may be asked about, for every frame of every cell.
    std::vector<bool> asked;
    // For textures 2 and 5 the marks grow to six entries with 2 and 5 set, so testing a frame
    // below is one lookup.
    for (const std::size_t texture : textures) {
        asked.resize(std::max(asked.size(), texture + 1));
        asked[texture] = true;
    }
    for (std::size_t row = 0; row < cells_->Count(); ++row) {
        const std::vector<std::size_t>& frames = (*cells_)[row].Frames;
        if (std::any_of(frames.begin(), frames.end(), [&](std::size_t texture) {
                return texture < asked.size() && asked[texture];
            })) {
            rows.push_back(static_cast<int>(row));
        }
    }
    return rows;
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !cells_ ? 0 : static_cast<int>(cells_->Count());
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const {
    if (!cells_ || !index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const ThumbnailCell& cell = (*cells_)[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(cell.Caption);
    case ReplacedRole:
        return Replaced(cell);
    case PictureRole:
    case FaultRole:
    case Qt::ToolTipRole: {
        const std::size_t frame = cycles_ ? cycles_->FrameOf(index.row()) : 0;
        // The frame is held to the cell's last one: position 5 in a cell of 3 frames gives frame
        // 2. A cell needs at least one frame, or at() throws. Asking for the fault or the tool tip
        // may decode the bitmap too.
        const Thumbnail shown = store_.Get(cell.Frames.at(std::min(frame, cell.Frames.size() - 1)));
        if (role == PictureRole) {
            return shown.image;
        }
        return role == FaultRole ? shown.fault : ToolTip(cell, shown);
    }
    default:
        return {};
    }
}

Qt::ItemFlags ThumbnailModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled |
                                 Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

bool ThumbnailModel::Replaced(const ThumbnailCell& cell) const {
    const std::vector<TTexture>& textures = cells_->Textures();
    return std::any_of(cell.Frames.begin(), cell.Frames.end(), [&](std::size_t texture) {
        return texture < textures.size() && textures[texture].ReplacementData.has_value();
    });
}

// The size is the first frame's, whichever frame is shown: a caption, then "64 x 64, 3 frames",
// then "replaced" and the fault on lines of their own.
QString ThumbnailModel::ToolTip(const ThumbnailCell& cell, const Thumbnail& shown) const {
    QString text = QString::fromStdString(cell.Caption);
    // The cells are of the file the grid was given; a caller that loaded another without telling
    // it gets no size rather than another file's.
    if (cell.Frames.front() < cells_->Textures().size()) {
        const TTexture& texture = cells_->Textures()[cell.Frames.front()];
        text += QStringLiteral("\n%1 x %2").arg(texture.Width).arg(texture.Height);
    }
    if (cell.Frames.size() > 1) {
        text += QStringLiteral(", %1 frames").arg(cell.Frames.size());
    }
    if (Replaced(cell)) {
        text += QStringLiteral("\nreplaced");
    }
    if (!shown.fault.isEmpty()) {
        text += '\n' + shown.fault;
    }
    return text;
}

} // namespace quorvel
