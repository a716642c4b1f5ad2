// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hourglass cursor for the life of a long command; the previous cursor comes back at the end,
// also when the command ends with an exception.

#include <QApplication>

namespace quorvel {

class ScopedHourglass {
public:
    ScopedHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~ScopedHourglass() { QApplication::restoreOverrideCursor(); }
    ScopedHourglass(const ScopedHourglass&) = delete;
    ScopedHourglass& operator=(const ScopedHourglass&) = delete;
};

} // namespace quorvel
