// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thumbnail grid: the rows of the bitmap list as cells of pictures with their names, the
// alternative view of the list. Row n of the list is cell n of the grid, so selections and the
// current row carry over by number. Only the cells in view are drawn, a bitmap is decoded when its
// cell is first drawn, and the decoded pictures are kept within a bound (ThumbnailStore); the
// animations under the mouse or selected cycle their frames at the Image Manager's rate.

#include "editor/core/images/TextureBrowser.h"
#include "editor/core/thumbnails/FrameCycles.h"
#include "editor/core/thumbnails/ThumbnailCells.h"
#include "editor/ui/grid/ThumbnailStore.h"

#include <QListView>
#include <QPoint>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QMimeData;
class QTimer;

namespace quorvel {

class ThumbnailDelegate;
class ThumbnailModel;

class ThumbnailGrid : public QListView {
    Q_OBJECT
public:
    explicit ThumbnailGrid(QWidget* parent = nullptr,
                           std::size_t cacheBytes = DefaultThumbnailCacheBytes);
    ~ThumbnailGrid() override;

    // The loaded file and the palette its pictures are shown in (null: no file; the grid is
    // empty). Both must stay while they are set; call again after a load or a change of palette.
    // The rows are dropped: SetRows follows.
    void SetSource(const ResourceSet* resources, const PaletteInUse* palette);
    // The rows the bitmap list shows, in its order (TextureBrowser::Rows()); nothing is
    // selected. A row naming no bitmap of the file is refused with std::out_of_range.
    void SetRows(const std::vector<TextureRow>& rows);
    // The textures' bodies changed (a replacement, a revert, an undo): their cells are drawn
    // anew from them.
    void RefreshTextures(const std::vector<std::size_t>& textures);

    // The Animate switch: off, every cell shows its first frame.
    void SetAnimate(bool on);
    bool Animate() const { return animate_; }
    // The side of the square a picture is fitted into (DefaultThumbnailSide); smaller pictures keep
    // their size, larger ones are scaled down.
    void SetPictureSide(int side);
    int PictureSide() const;
    // Said in the grid while it has no cells ("No bitmap matches", ...); empty says nothing.
    void SetEmptyText(const QString& text);

    // The selection by row, as a list's: the current row (-1 for none) and the selected rows
    // in ascending order. SetSelectedRows selects exactly `rows` and makes `current` the
    // current row, scrolled into view; both emit the signals below as the user's choice does.
    int CurrentRow() const;
    void SetCurrentRow(int row);
    std::vector<int> SelectedRows() const;
    void SetSelectedRows(const std::vector<int>& rows, int current);

    // Dragging cells out: `start` is called with the selected rows when the user drags a
    // selected cell, and makes and runs the drag itself. Unset (the default), cells cannot be
    // dragged.
    using DragStart = std::function<void(const std::vector<int>& rows)>;
    void SetDragStart(DragStart start);
    // Dropping onto the grid: `target` is asked while something is dragged over it (`dropped`
    // false: whether it would take `data` over `row`, -1 over no cell) and called on the drop
    // (`dropped` true: it takes the data). Unset (the default), nothing can be dropped.
    using DropTarget = std::function<bool(int row, const QMimeData& data, bool dropped)>;
    void SetDropTarget(DropTarget target);
    // The row of the cell at `pos` in the viewport, or -1.
    int RowAt(const QPoint& pos) const;

    const ThumbnailStore& Store() const { return store_; }
    // The position in the cell's frames of the frame row `row` shows now.
    std::size_t ShownFrame(int row) const;
    // The cell under the mouse, or -1.
    int HoveredRow() const { return hovered_; }

signals:
    void CurrentRowChanged(int row);
    // The set of selected rows changed.
    void SelectionChanged();
    // Enter or a double click on a cell.
    void RowActivated(int row);
    // A context menu is asked for over `row` (-1: over no cell) at `globalPos`, by the mouse or
    // the keyboard (then over the current row). The row is selected already.
    void ContextMenuRequested(int row, const QPoint& globalPos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Frames run only while the grid is seen.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The cells move under a mouse that stays: the one under it now is the hovered one.
    void scrollContentsBy(int dx, int dy) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    ThumbnailStore store_;
    std::unique_ptr<ThumbnailCells> cells_;
    std::unique_ptr<FrameCycles> cycles_;
    ThumbnailModel* model_ = nullptr;
    ThumbnailDelegate* delegate_ = nullptr;
    QTimer* frameTimer_ = nullptr;
    bool animate_ = true;
    int hovered_ = -1;
    QString emptyText_;
    DragStart dragStart_;
    DropTarget dropTarget_;

    // The animations that run follow the selection and the mouse.
    void UpdateRunning();
    void AdvanceFrames();
    void UpdateRows(const std::vector<int>& rows);
    void SetHovered(int row);
    // Whether the drop target takes what `event` carries where it is.
    bool Accepts(QDropEvent& event);
    // The grid's cell size from the picture side and the font.
    void ApplyCellSize();
};

} // namespace quorvel
