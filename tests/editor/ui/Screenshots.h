#pragma once
// Saves a widget's picture into the build folder's screenshots/ (QUORVEL_SCREENSHOTS) so that a
// person can look at what the tests drew.

#include <QDir>
#include <QString>
#include <QWidget>

namespace quorvel::testing {

inline QString SaveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath());
    QDir().mkpath(dir);
    const QString path = dir + '/' + name + ".png";
    widget->grab().save(path);
    return path;
}

} // namespace quorvel::testing
