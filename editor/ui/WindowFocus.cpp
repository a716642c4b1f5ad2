// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/WindowFocus.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace quorvel {

namespace {

bool IsOwnWindow(const QObject* object) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (!widget || !widget->isWindow()) {
        return false;
    }
    // Menus, tool tips and the like come and go without taking the focus.
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

class FocusWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) &&
            IsOwnWindow(watched)) {
            auto* window = static_cast<QWidget*>(watched);
            if (event->type() == QEvent::Show) {
                Opened(window);
            } else {
                Closed(window);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The window that was active when each window opened.
    QHash<QWidget*, QPointer<QWidget>> before_;

    void Opened(QWidget* window) {
        QWidget* active = QApplication::activeWindow();
        if (active != window) {
            before_.insert(window, active);
        }
        // Only the focus: a window mapped anew is on top already, and restacking it would
        // change the order other tools find the windows in.
        window->activateWindow();
    }

    void Closed(QWidget* window) {
        const QPointer<QWidget> before = before_.take(window);
        QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        QWidget* next = owner && owner->isVisible() ? owner : before.data();
        if (next && next != window && next->isVisible()) {
            next->activateWindow();
        }
    }
};

} // namespace

void InstallWindowFocus() {
    static QPointer<QObject> installed;
    if (installed || !qApp) {
        return;
    }
    installed = new FocusWatch(qApp);
    qApp->installEventFilter(installed);
}

} // namespace quorvel
