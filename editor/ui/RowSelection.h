// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rows of a one-column list or grid taken as a selection and back. Rows given or read one at a
// time cost time in proportion to the rows already selected: thousands of rows selected at once
// (a select-all followed from one view into the other) took seconds.

#include <QItemSelection>
#include <QItemSelectionModel>
#include <vector>

namespace quorvel {

// One range for each run of neighbouring rows among `rows` (in any order, repeats allowed); rows
// outside the model are left out.
QItemSelection RowRanges(const QAbstractItemModel& model, const std::vector<int>& rows);

// The selected rows, ascending.
std::vector<int> SelectedRows(const QItemSelectionModel& selection);

} // namespace quorvel
