// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list whose rows are tab-separated texts, drawn in columns: each column starts at the next tab
// stop behind the text before it. Stops are set in dialog units of the list's font. A text too
// long for its column is cut short with an ellipsis (and shown whole as the row's tool tip) so
// that the columns behind it stay under their titles.

#include "editor/core/TabStops.h"

#include <QListWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QMimeData;

namespace quorvel {

class TabbedListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TabbedListBox(QWidget* parent = nullptr);

    // One stop sets stops at every multiple of it; without stops, or behind the last one, the
    // columns go to multiples of eight average characters.
    void SetTabStops(const std::vector<std::int16_t>& stops);

    // The stops in pixels from the left edge of the row's text, for titles above the columns.
    std::vector<int> TabStopPixels() const { return layout_.stops; }
    const TabLayout& Layout() const { return layout_; }
    // Where a row's text starts, from the list's left edge (frame and margin included).
    int TextLeft() const;
    // The left edge of each column of the row's text, from the start of the text.
    std::vector<int> ColumnPositionsOf(const QString& rowText) const;
    // Each column of the row's text as drawn: where, how wide, and whether cut short.
    std::vector<ColumnCell> ColumnCellsOf(const QString& rowText) const;
    // The whole texts of the row's cut columns, one a line; empty when none is cut.
    QString ElidedTextsOf(const QString& rowText) const;

    // Makes the row current and the only one selected, as a click on it does; QListWidget's own
    // keeps the rows selected before when several rows may be selected.
    void setCurrentRow(int row);
    // The selected rows in ascending order.
    std::vector<int> SelectedRowNumbers() const;
    // What a command on the selection acts on: the selected rows, or the current row alone
    // when none is selected.
    std::vector<int> ChosenRows() const;

    // Said in the list while it has no rows ("No bitmap matches the find text"); empty says
    // nothing.
    void SetEmptyText(const QString& text);
    const QString& EmptyText() const { return emptyText_; }

    // Rows dragged out: what the drag carries (null: no drag). Set, the rows can be dragged.
    void SetDragOut(std::function<QMimeData*()> dragOut);
    // What a drag of the selected rows carries now, the caller's to delete; null without.
    QMimeData* DragData() const { return dragOut_ ? dragOut_() : nullptr; }
    // Local files dropped on a row: `drop` gets the row and the files' paths. Set, the list
    // accepts such drops over a row.
    void SetFileDrop(std::function<void(int row, const QStringList& paths)> drop);

protected:
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::vector<int> dialogUnitStops_;
    TabLayout layout_;
    QString emptyText_;
    std::function<QMimeData*()> dragOut_;
    std::function<void(int, const QStringList&)> drop_;

    void UpdateLayout();
};

} // namespace quorvel
