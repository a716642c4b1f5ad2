// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/grid/ThumbnailGrid.h"

#include "editor/ui/RowSelection.h"
#include "editor/ui/grid/ThumbnailDelegate.h"
#include "editor/ui/grid/ThumbnailModel.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHideEvent>
#include <QHoverEvent>
#include <QItemSelection>
#include <QKeyEvent>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

namespace quorvel {

namespace {

// Room between neighbouring cells.
constexpr int CellSpacing = 4;

} // namespace

ThumbnailGrid::ThumbnailGrid(QWidget* parent, std::size_t cacheBytes)
    : QListView(parent), store_(cacheBytes) {
    setObjectName(QStringLiteral("thumbnailGrid"));
    setViewMode(QListView::IconMode);
    // Cells stay where the grid puts them: no dragging them about, no editing of names. The icon
    // mode turns dragging and dropping on; they wait for their handlers here.
    setMovement(QListView::Static);
    setDragEnabled(false);
    setAcceptDrops(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    // Every cell is as large as every other: the view lays thousands out without asking each.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // With tracking and hover on, the mouse is reported without a button held; viewportEvent turns
    // that into the hovered row.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);

    // The order counts: setModel makes the selection model that the connections below need, and
    // ApplyCellSize asks the delegate, which must have its picture side by then.
    model_ = new ThumbnailModel(store_, this);
    setModel(model_);
    delegate_ = new ThumbnailDelegate(this);
    delegate_->SetPictureSide(store_.PictureSide());
    setItemDelegate(delegate_);
    ApplyCellSize();

    // The row is -1 when no cell is current any more.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { emit CurrentRowChanged(current.row()); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Brought up to date first, so that whoever hears SelectionChanged finds the animation
        // already following the new selection.
        UpdateRunning();
        emit SelectionChanged();
    });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit RowActivated(index.row()); });

    frameTimer_ = new QTimer(this);
    frameTimer_->setObjectName(QStringLiteral("gridFrameTimer"));
    frameTimer_->setInterval(AnimationFrameIntervalMs);
    connect(frameTimer_, &QTimer::timeout, this, &ThumbnailGrid::AdvanceFrames);
}

ThumbnailGrid::~ThumbnailGrid() {
    // The model lives on as a child past the cells it points to: nothing may ask it then.
    frameTimer_->stop();
    model_->SetCells(nullptr, nullptr);
}

void ThumbnailGrid::SetSource(const ResourceSet* resources, const PaletteInUse* palette) {
    frameTimer_->stop();
    // The model lets go of the old cells before they go.
    model_->SetCells(nullptr, nullptr);
    // The cycles are made from the cells, so they go before them.
    cycles_.reset();
    cells_.reset();
    store_.SetSource(resources, palette);
    if (resources) {
        cells_ = std::make_unique<ThumbnailCells>(resources->TextureList);
        cycles_ = std::make_unique<FrameCycles>(*cells_);
    }
    model_->SetCells(cells_.get(), cycles_.get());
    delegate_->ForgetCaptions();
    // The number meant a row of the old cells; the next mouse move finds the new one.
    hovered_ = -1;
}

void ThumbnailGrid::SetRows(const std::vector<TextureRow>& rows) {
    // Without a source there are no cells to fill: an empty list is fine, while rows are the
    // caller's error and throw.
    if (!cells_) {
        if (!rows.empty()) {
            throw std::out_of_range("ThumbnailGrid::SetRows: no file to show rows of");
        }
        return;
    }
    frameTimer_->stop();
    // Cells, frame cycles and captions all go by row number, so they change together inside the
    // model's change. Otherwise a row could be drawn with another's caption or frame.
    model_->ChangeCells([&] {
        cells_->SetRows(rows);
        cycles_->Clear();
        delegate_->ForgetCaptions();
    });
    hovered_ = -1;
    UpdateRunning();
}

void ThumbnailGrid::RefreshTextures(const std::vector<std::size_t>& textures) {
    // Forgotten before the repaint, or the cells could be drawn from the old pictures again.
    store_.Forget(textures);
    UpdateRows(model_->RowsShowing(textures));
}

void ThumbnailGrid::SetAnimate(bool on) {
    // Switched off, UpdateRunning makes no row active; the rows that SetActive returns are
    // repainted.
    animate_ = on;
    UpdateRunning();
}

void ThumbnailGrid::SetPictureSide(int side) {
    store_.SetPictureSide(side);
    // Read back from the store instead of passing `side` on, so that delegate and store agree on
    // whatever value the store holds.
    delegate_->SetPictureSide(store_.PictureSide());
    ApplyCellSize();
    viewport()->update();
}

int ThumbnailGrid::PictureSide() const {
    return store_.PictureSide();
}

void ThumbnailGrid::SetEmptyText(const QString& text) {
    emptyText_ = text;
    viewport()->update();
}

int ThumbnailGrid::CurrentRow() const {
    return currentIndex().row();
}

void ThumbnailGrid::SetCurrentRow(int row) {
    // A row out of range, -1 for instance, means none: both the selection and the current cell are
    // cleared.
    if (row < 0 || row >= model_->rowCount()) {
        clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    // The view's own setCurrentIndex selects the row as well, unlike the NoUpdate calls on the
    // selection model.
    setCurrentIndex(model_->index(row));
    scrollTo(model_->index(row));
}

std::vector<int> ThumbnailGrid::SelectedRows() const {
    return quorvel::SelectedRows(*selectionModel());
}

void ThumbnailGrid::SetSelectedRows(const std::vector<int>& rows, int current) {
    const QItemSelection selection = RowRanges(*model_, rows);
    const QModelIndex currentIndex =
        current >= 0 && current < model_->rowCount() ? model_->index(current) : QModelIndex();
    // NoUpdate moves the current cell without touching the selection, which is then replaced in
    // one step. In this order, whoever hears SelectionChanged finds the new current row already
    // set.
    selectionModel()->setCurrentIndex(currentIndex, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (currentIndex.isValid()) {
        scrollTo(currentIndex);
    }
}

void ThumbnailGrid::SetDragStart(DragStart start) {
    dragStart_ = std::move(start);
    // An empty function turns dragging off again.
    setDragEnabled(static_cast<bool>(dragStart_));
}

void ThumbnailGrid::SetDropTarget(DropTarget target) {
    dropTarget_ = std::move(target);
    setAcceptDrops(static_cast<bool>(dropTarget_));
    setDropIndicatorShown(false);
}

int ThumbnailGrid::RowAt(const QPoint& pos) const {
    // -1 where no cell lies; the drop target gets that number too.
    return indexAt(pos).row();
}

std::size_t ThumbnailGrid::ShownFrame(int row) const {
    return cycles_ ? cycles_->FrameOf(row) : 0;
}

void ThumbnailGrid::keyPressEvent(QKeyEvent* event) {
    // Emits the same signal as a double click. The key is not passed on to QListView, so nothing
    // else acts on it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        emit RowActivated(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void ThumbnailGrid::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QModelIndex current = currentIndex();
        // Opened by key, the menu belongs to the current cell, wherever the mouse is. The two
        // points need different mappings: visualRect is in the viewport's coordinates, the
        // viewport's geometry in the grid's.
        emit ContextMenuRequested(
            current.row(), current.isValid() ? viewport()->mapToGlobal(visualRect(current).center())
                                             : mapToGlobal(viewport()->geometry().center()));
    } else {
        // From the viewport: the position is the viewport's.
        emit ContextMenuRequested(indexAt(event->pos()).row(), event->globalPos());
    }
    event->accept();
}

bool ThumbnailGrid::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // Between cells the row is -1, so the animation stops there as it does when the mouse
        // leaves. The event still goes on to QListView below.
        SetHovered(indexAt(static_cast<QHoverEvent*>(event)->position().toPoint()).row());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        SetHovered(-1);
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void ThumbnailGrid::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (model_->rowCount() == 0 && !emptyText_.isEmpty()) {
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, emptyText_);
    }
}

void ThumbnailGrid::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The font's height is part of the cell's, and the captions kept were laid out in the old
        // font.
        ApplyCellSize();
    }
}

void ThumbnailGrid::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    // Scrolling moves the cells under a mouse that stands still, so the row is looked up again
    // from the cursor. With no row hovered there is nothing to correct.
    if (hovered_ >= 0) {
        SetHovered(RowAt(viewport()->mapFromGlobal(QCursor::pos())));
    }
}

void ThumbnailGrid::startDrag(Qt::DropActions) {
    // The caller makes the drag: what a cell carries out (a file of the picture) is its to say.
    if (dragStart_) {
        const std::vector<int> rows = SelectedRows();
        if (!rows.empty()) {
            dragStart_(rows);
        }
    }
}

void ThumbnailGrid::dragEnterEvent(QDragEnterEvent* event) {
    if (Accepts(*event)) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ThumbnailGrid::dragMoveEvent(QDragMoveEvent* event) {
    if (Accepts(*event)) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ThumbnailGrid::dropEvent(QDropEvent* event) {
    // Asked once more with false, then called with true for the drop itself; the drop counts as
    // accepted only if both calls return true. Accepts comes first because it also checks that
    // there is a target and data.
    if (Accepts(*event) &&
        dropTarget_(RowAt(event->position().toPoint()), *event->mimeData(), true)) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

// Asked at each move, since the answer may differ from row to row.
bool ThumbnailGrid::Accepts(QDropEvent& event) {
    return dropTarget_ && event.mimeData() &&
           dropTarget_(RowAt(event.position().toPoint()), *event.mimeData(), false);
}

// Decides which rows are animated and whether the timer runs; it must follow each change of
// selection, hovered row, rows, visibility or animate_.
void ThumbnailGrid::UpdateRunning() {
    if (!cycles_) {
        return;
    }
    std::vector<int> active;
    if (animate_) {
        active = SelectedRows();
        // Added unchecked: with rows 2 and 5 selected and 5 under the mouse the list is 2, 5, 5;
        // with no cell under the mouse it ends in -1.
        active.push_back(hovered_);
    }
    UpdateRows(cycles_->SetActive(active));
    if (cycles_->Running() && isVisible()) {
        // Starting a running timer begins its interval anew, so quick moves across the cells would
        // keep holding back the next frame.
        if (!frameTimer_->isActive()) {
            frameTimer_->start();
        }
    } else {
        frameTimer_->stop();
    }
}

void ThumbnailGrid::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    UpdateRunning();
}

void ThumbnailGrid::hideEvent(QHideEvent* event) {
    QListView::hideEvent(event);
    // Only the timer stops; the active rows stay as they are and showEvent starts it again.
    frameTimer_->stop();
}

void ThumbnailGrid::AdvanceFrames() {
    if (cycles_) {
        // One timer drives all animated rows; only the rows Tick returns are repainted.
        UpdateRows(cycles_->Tick());
    }
}

void ThumbnailGrid::UpdateRows(const std::vector<int>& rows) {
    const QRect shown = viewport()->rect();
    for (int row : rows) {
        const QRect cell = visualRect(model_->index(row));
        // Rows scrolled out of view cost nothing here; they are drawn when they come into view.
        if (cell.intersects(shown)) {
            viewport()->update(cell);
        }
    }
}

void ThumbnailGrid::SetHovered(int row) {
    // The mouse reports many moves within one cell; only a change of row is worth the work.
    if (row != hovered_) {
        hovered_ = row;
        UpdateRunning();
    }
}

void ThumbnailGrid::ApplyCellSize() {
    delegate_->ForgetCaptions();
    const QSize cell = delegate_->CellSize(fontMetrics());
    // The spacing is part of the grid's step: a cell of 76 by 95 gets a step of 80 by 99.
    setGridSize(cell + QSize(CellSpacing, CellSpacing));
}

} // namespace quorvel
