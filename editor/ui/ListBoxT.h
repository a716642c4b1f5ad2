#pragma once
// A list whose rows are tab-separated texts, drawn in columns: each column starts at the next tab
// stop behind the text before it. Stops are set in dialog units of the list's font.

#include "editor/core/TabStops.h"

#include <QListWidget>
#include <cstdint>
#include <vector>

namespace quorvel {

class TListBoxTabs : public QListWidget {
    Q_OBJECT
public:
    explicit TListBoxTabs(QWidget* parent = nullptr);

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

protected:
    void changeEvent(QEvent* event) override;

private:
    std::vector<int> dialogUnitStops_;
    TabLayout layout_;

    void UpdateLayout();
};

} // namespace quorvel
