// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/FrameFit.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quorvel {

namespace {

// The frame of an X11 window is known only after the window manager has reparented it; the
// window hears of it through a configure event or not at all, so the filter also looks on a
// timer.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, const QRect& area) : QObject(window), window_(window), area_(area) {
        // Tests wait for it to go: the window's last fit has been asked for then.
        setObjectName(QStringLiteral("frameWatch"));
        window->installEventFilter(this);
        timer_.setInterval(50);
        connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
        if (window->isVisible()) {
            Start();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_) {
            switch (event->type()) {
            case QEvent::Show:
                Start();
                break;
            case QEvent::Move:
            case QEvent::Resize:
                if (timer_.isActive()) {
                    Look();
                }
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
    QRect area_;
    QTimer timer_;
    QDeadlineTimer giveUp_;

    void Start() {
        giveUp_.setRemainingTime(5000);
        timer_.start();
    }

    void Look() {
        if (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
            Done();
            return;
        }
        if (FrameOf(window_) != FrameMargins{}) {
            const QRect frame = window_->frameGeometry();
            PlaceInside(window_, {frame.x(), frame.y(), window_->width(), window_->height()},
                        area_);
            Done();
        } else if (giveUp_.hasExpired()) {
            Done();
        }
    }

    void Done() {
        timer_.stop();
        window_->removeEventFilter(this);
        deleteLater();
    }
};

} // namespace

ScreenArea AreaOf(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

FrameMargins FrameOf(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

void PlaceInside(QWidget* window, const WindowPlace& place, const QRect& area) {
    const WindowPlace fitted = FitFrameInto(place, FrameOf(window), AreaOf(area));
    const QRect frame = window->frameGeometry();
    if (fitted.width != window->width() || fitted.height != window->height()) {
        window->resize(fitted.width, fitted.height);
    }
    // move() of a top-level window places its frame.
    if (!window->isVisible() || fitted.left != frame.x() || fitted.top != frame.y()) {
        window->move(fitted.left, fitted.top);
    }
}

void FitFrameWhenKnown(QWidget* window, const QRect& area) {
    new FrameWatch(window, area);
}

} // namespace quorvel
