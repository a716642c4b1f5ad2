// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files a drag carries onto the editor's windows and lists.

#include <QMimeData>
#include <QString>
#include <QStringList>

namespace quorvel {

// The local files a drag carries; empty when it carries anything else too.
QStringList LocalFiles(const QMimeData* data);

// The one local file a drag carries, or empty (none, several, or anything else with it).
QString OneLocalFile(const QMimeData* data);

} // namespace quorvel
