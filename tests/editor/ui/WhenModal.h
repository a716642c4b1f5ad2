// SPDX-License-Identifier: GPL-3.0-or-later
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

// For a call that must open no modal window: closes one should it open, and says whether one did.
// Queued at construction; ends with the test, so that it never fires into a later one.
class ModalProbe {
public:
    ModalProbe() {
        probe_.setSingleShot(true);
        QObject::connect(&probe_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown_ = true;
                modal->close();
            }
        });
        probe_.start(0);
    }

    bool Shown() const { return shown_; }

private:
    QTimer probe_;
    bool shown_ = false;
};

} // namespace quorvel::testing
