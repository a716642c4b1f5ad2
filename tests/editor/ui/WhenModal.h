#pragma once
// Runs a step of a window test on the modal window that a call is about to open: the call does
// not return while the window is up, so the step is queued before it.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace quorvel::testing {

// Runs `act` on the modal window as soon as it is shown.
inline void WhenModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        act(modal);
    });
}

} // namespace quorvel::testing
