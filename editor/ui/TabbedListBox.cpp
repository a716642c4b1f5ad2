// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/TabbedListBox.h"

#include "editor/ui/DragFiles.h"
#include "editor/ui/RowSelection.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

namespace quorvel {

namespace {

// The horizontal gap between a row's edge and its text.
int TextMargin(const QWidget* widget) {
    // Qt's common style insets item text by the same focus frame margin plus one pixel, so the
    // columns start where plain item text would.
    return widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

std::vector<int> ColumnWidths(const QStringList& columns, const QFontMetrics& metrics) {
    std::vector<int> widths;
    for (const QString& c : columns) {
        widths.push_back(metrics.horizontalAdvance(c));
    }
    return widths;
}

// The room left between a cut column's ellipsis and the next column.
int ElisionGap(const QFontMetrics& metrics) {
    // Half an average character, but at least 2 pixels: a width of 7 gives 3, a width of 3 gives 1
    // and is raised to 2.
    return std::max(2, metrics.averageCharWidth() / 2);
}

std::vector<ColumnCell> CellsOf(const QStringList& columns, const QFontMetrics& metrics,
                                const TabLayout& layout) {
    // Painting, size hints and tool tips all get their cells here, so they agree on where a column
    // starts and whether it is cut.
    return FittedColumns(ColumnWidths(columns, metrics), layout, ElisionGap(metrics));
}

// Paints the row as the list would, then its columns at the list's tab stops.
class TabbedRowDelegate : public QStyledItemDelegate {
public:
    explicit TabbedRowDelegate(TabbedListBox* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The style draws the item without its text, which leaves background, selection and focus
        // to it; otherwise the raw text would show beneath the columns.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const QStringList columns = text.split(QLatin1Char('\t'));
        const std::vector<ColumnCell> cells = CellsOf(columns, opt.fontMetrics, list_->Layout());
        const QPalette::ColorRole role =
            (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        const int left = opt.rect.left() + TextMargin(list_);
        painter->save();
        painter->setFont(opt.font);
        // The Active group is used whether or not the list has the focus, so the text keeps its
        // colour when the focus moves away.
        painter->setPen(opt.palette.color(QPalette::Active, role));
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const ColumnCell& at = cells[static_cast<std::size_t>(i)];
            const QString shown =
                at.Elided ? opt.fontMetrics.elidedText(columns[i], Qt::ElideRight, at.Width)
                          : columns[i];
            // The rectangle is measured from the text really shown, with one pixel to spare, since
            // drawText clips to it. With a row at 0, a margin of 3 and a cell at 40, the text
            // starts at 43.
            const QRect cell(left + at.Left, opt.rect.top(),
                             opt.fontMetrics.horizontalAdvance(shown) + 1, opt.rect.height());
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QStringList columns = index.data(Qt::DisplayRole).toString().split('\t');
        const std::vector<ColumnCell> cells = CellsOf(columns, option.fontMetrics, list_->Layout());
        if (!cells.empty()) {
            // The row reaches to the end of its last column plus a margin on both sides: a last
            // cell at 120, 60 wide, with a margin of 3 gives 186.
            size.setWidth(cells.back().Left + cells.back().Width + 2 * TextMargin(list_));
        }
        return size;
    }

private:
    TabbedListBox* list_;
};

} // namespace

TabbedListBox::TabbedListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new TabbedRowDelegate(this));
    // Qt may then take one item's size for all rows instead of asking the delegate for each.
    setUniformItemSizes(true);
    UpdateLayout();
}

void TabbedListBox::SetTabStops(const std::vector<std::int16_t>& stops) {
    // The stops are kept in dialog units, so that UpdateLayout can work out the pixels again
    // whenever the font changes.
    dialogUnitStops_.assign(stops.begin(), stops.end());
    UpdateLayout();
}

// Distance from the widget's left edge to the first column, with the same margin the delegate
// paints with. Horizontal scrolling is not counted.
int TabbedListBox::TextLeft() const {
    return frameWidth() + viewportMargins().left() + TextMargin(this);
}

std::vector<int> TabbedListBox::ColumnPositionsOf(const QString& rowText) const {
    std::vector<int> positions;
    for (const ColumnCell& cell : ColumnCellsOf(rowText)) {
        positions.push_back(cell.Left);
    }
    return positions;
}

std::vector<ColumnCell> TabbedListBox::ColumnCellsOf(const QString& rowText) const {
    return CellsOf(rowText.split('\t'), fontMetrics(), layout_);
}

// Gives only the cut columns, one to a line. If nothing is cut the result is empty, which
// viewportEvent takes as "no tool tip".
QString TabbedListBox::ElidedTextsOf(const QString& rowText) const {
    const QStringList columns = rowText.split('\t');
    const std::vector<ColumnCell> cells = ColumnCellsOf(rowText);
    QStringList cut;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (cells[static_cast<std::size_t>(i)].Elided) {
            cut << columns[i];
        }
    }
    return cut.join('\n');
}

bool TabbedListBox::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // A cut text is shown whole beside the mouse.
        const auto* help = static_cast<QHelpEvent*>(event);
        const QListWidgetItem* row = itemAt(help->pos());
        const QString whole = row ? ElidedTextsOf(row->text()) : QString();
        if (whole.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), whole, viewport());
        }
        // Tool tip events end here in both cases, so the base class does not show a tip of its
        // own.
        return true;
    }
    return QListWidget::viewportEvent(event);
}

// Outside single selection, ClearAndSelect drops the earlier selection, so the row becomes both
// current and the only one selected. Rows out of range go to the base class, because item(row)
// would be null for them.
void TabbedListBox::setCurrentRow(int row) {
    if (selectionMode() == QAbstractItemView::SingleSelection || row < 0 || row >= count()) {
        QListWidget::setCurrentRow(row);
        return;
    }
    setCurrentItem(item(row), QItemSelectionModel::ClearAndSelect);
}

std::vector<int> TabbedListBox::SelectedRowNumbers() const {
    return SelectedRows(*selectionModel());
}

// The selection comes first; the current row stands in only when nothing is selected, as after a
// Ctrl+click that deselects it. Without either the result is empty, so callers must allow for no
// rows.
std::vector<int> TabbedListBox::ChosenRows() const {
    std::vector<int> rows = SelectedRowNumbers();
    if (rows.empty() && currentRow() >= 0) {
        rows.push_back(currentRow());
    }
    return rows;
}

void TabbedListBox::SetEmptyText(const QString& text) {
    emptyText_ = text;
    viewport()->update();
}

void TabbedListBox::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (count() == 0 && !emptyText_.isEmpty()) {
        // A scroll area paints on its viewport, so the painter must be opened on that and not on
        // the list itself.
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, emptyText_);
    }
}

void TabbedListBox::SetDragOut(std::function<QMimeData*()> dragOut) {
    dragOut_ = std::move(dragOut);
    // An empty function switches dragging off again.
    setDragEnabled(static_cast<bool>(dragOut_));
}

void TabbedListBox::SetFileDrop(std::function<void(int row, const QStringList& paths)> drop) {
    drop_ = std::move(drop);
    setAcceptDrops(static_cast<bool>(drop_));
    // Files are dropped onto a row, not between two, so Qt's insertion mark would mislead.
    setDropIndicatorShown(false);
}

// Replaces the base class's drag. Null data means there is nothing to drag; otherwise the QDrag
// takes ownership of it. Only copying is offered, so the rows stay in the list.
void TabbedListBox::startDrag(Qt::DropActions) {
    QMimeData* carried = DragData();
    if (!carried) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(carried);
    drag->exec(Qt::CopyAction);
}

void TabbedListBox::dragEnterEvent(QDragEnterEvent* event) {
    // The list's own rows dragged back onto it carry no local file: nothing to drop.
    if (drop_ && event->source() != this && !LocalFiles(event->mimeData()).isEmpty()) {
        // The row under the mouse is not asked for yet: a drag may enter over an empty area and
        // reach a row later, which dragMoveEvent checks at each move.
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}

void TabbedListBox::dragMoveEvent(QDragMoveEvent* event) {
    const QModelIndex under = indexAt(event->position().toPoint());
    if (!drop_ || event->source() == this || !under.isValid() ||
        LocalFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void TabbedListBox::dropEvent(QDropEvent* event) {
    const QModelIndex under = indexAt(event->position().toPoint());
    const QStringList paths = LocalFiles(event->mimeData());
    // The conditions of dragMoveEvent are tested again at the drop position, so drop_ gets a valid
    // row and at least one path. The base class is not called, so the list inserts no items by
    // itself.
    if (!drop_ || event->source() == this || !under.isValid() || paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    drop_(under.row(), paths);
}

void TabbedListBox::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // The pixel positions depend on the font's measures, which a new style can change too.
        UpdateLayout();
    }
}

// Turns the stored stops into pixel positions for the present font, measured over the 52 letters.
// It must run after each change of stops or font, or painting and size hints would use old
// positions.
void TabbedListBox::UpdateLayout() {
    const QFontMetrics metrics = fontMetrics();
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    layout_ = MakeTabLayout(dialogUnitStops_, DialogBaseUnitFromAlphabet(alphabet),
                            metrics.averageCharWidth());
    // The size hints depend on layout_, so the items are laid out again only after it is set.
    doItemsLayout();
    viewport()->update();
}

} // namespace quorvel
