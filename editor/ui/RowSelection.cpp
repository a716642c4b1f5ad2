// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/RowSelection.h"

#include <algorithm>
#include <iterator>

namespace quorvel {

// Converts between plain row numbers and Qt selections. RowRanges drops invalid rows, sorts and
// removes repeats first, because a run can only be found between neighbours of a sorted list: 5,
// 3, 4, 9, 4 becomes 3, 4, 5, 9 and gives the ranges 3 to 5 and 9 to 9.
QItemSelection RowRanges(const QAbstractItemModel& model, const std::vector<int>& rows) {
    std::vector<int> sorted;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(sorted),
                 [&model](int row) { return row >= 0 && row < model.rowCount(); });
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QItemSelection selection;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t last = i;
        while (last + 1 < sorted.size() && sorted[last + 1] == sorted[last] + 1) {
            ++last;
        }
        selection.select(model.index(sorted[i], 0), model.index(sorted[last], 0));
        i = last + 1;
    }
    return selection;
}

std::vector<int> SelectedRows(const QItemSelectionModel& selection) {
    std::vector<int> rows;
    for (const QModelIndex& index : selection.selectedIndexes()) {
        rows.push_back(index.row());
    }
    // selectedIndexes() promises no row order, so the ascending order comes from this sort.
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace quorvel
