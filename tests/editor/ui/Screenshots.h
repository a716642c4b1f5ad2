// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saves a widget's picture into the build folder's screenshots/ (QUORVEL_SCREENSHOTS) so that a
// person can look at what the tests drew.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>
#include <utility>

namespace quorvel::testing {

inline QString SaveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath());
    QDir().mkpath(dir);
    const QString path = dir + '/' + name + ".png";
    widget->grab().save(path);
    return path;
}

// The same once the work still pending for the widget has run (a list's layout after its rows
// changed, its scroll bars, repaints): the pending events are processed until a grab before and a
// grab after them show the same picture.
inline QString SaveSettledScreenshot(QWidget* widget, const QString& name) {
    QImage before = widget->grab().toImage();
    for (const QDeadlineTimer deadline(5000); !deadline.hasExpired();) {
        QCoreApplication::processEvents();
        QImage now = widget->grab().toImage();
        if (now == before) {
            break;
        }
        before = std::move(now);
    }
    return SaveScreenshot(widget, name);
}

} // namespace quorvel::testing
