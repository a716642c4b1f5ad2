// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/DragFiles.h"

#include <QUrl>

namespace quorvel {

// Collects the drag's URLs as local paths, all or nothing: two files and a web link give an empty
// list, so OneLocalFile refuses one file mixed with a link too.
QStringList LocalFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            return {};
        }
        paths.append(url.toLocalFile());
    }
    return paths;
}

QString OneLocalFile(const QMimeData* data) {
    const QStringList paths = LocalFiles(data);
    return paths.size() == 1 ? paths.front() : QString();
}

} // namespace quorvel
