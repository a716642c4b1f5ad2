// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/HelpWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace quorvel {

namespace {

struct HelpPage {
    int context;
    const char* file;
};

// One page per context; the contents page links them all.
constexpr HelpPage Pages[] = {
    {0, "index.html"},
    {HelpMainWindow, "main-window.html"},
    {HelpAbout, "about.html"},
    {HelpResourceFile, "resource-files.html"},
    {HelpImageManager, "image-manager.html"},
    {HelpSoundManager, "sound-manager.html"},
    {HelpWavFormat, "sound-files.html"},
    {HelpColorDepth, "display-colours.html"},
    {HelpLaterGame, "later-game.html"},
};

const QString PagePrefix = QStringLiteral("qrc:/help/");

// The size the window asks for; a smaller screen gets less.
constexpr QSize WantedSize(580, 620);
// Room left between the main window and the help window.
constexpr int Gap = 8;
// The narrowest window worth putting beside the main window rather than over it.
constexpr int MinBesideWidth = 360;

QPointer<HelpWindow>& TheHelpWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// The editor's main window, when one is shown.
QMainWindow* ShownMainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(widget);
        if (main && main->isVisible()) {
            return main;
        }
    }
    return nullptr;
}

} // namespace

QString HelpUrl(int context) {
    const auto page = std::find_if(std::begin(Pages), std::end(Pages),
                                   [context](const HelpPage& p) { return p.context == context; });
    return PagePrefix + QString::fromLatin1(page != std::end(Pages) ? page->file : Pages[0].file);
}

int HelpContextOfUrl(const QUrl& url) {
    const QString name = url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery).toString();
    for (const HelpPage& page : Pages) {
        if (name == PagePrefix + QString::fromLatin1(page.file)) {
            return page.context;
        }
    }
    return 0;
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The program ends with its main window: an open help window must not keep it running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Quorvel Help"));
    // Sees every modal dialog that opens, to stay usable above it.
    qApp->installEventFilter(this);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenExternalLinks(false);
    browser_->setOpenLinks(true);

    back_ = Button(QStringLiteral("< &Back"), "helpBack", this);
    forward_ = Button(QStringLiteral("&Forward >"), "helpForward", this);
    contents_ = Button(QStringLiteral("&Contents"), "helpContents", this);
    close_ = Button(QStringLiteral("Close"), "helpClose", this);
    back_->setToolTip(QStringLiteral("The page shown before (Alt+Left)"));
    forward_->setToolTip(QStringLiteral("The page shown after (Alt+Right)"));
    contents_->setToolTip(QStringLiteral("The list of every help topic"));
    close_->setToolTip(QStringLiteral("Close the help (Esc, Ctrl+W)"));
    back_->setEnabled(false);
    forward_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addWidget(contents_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);

    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(contents_, &QPushButton::clicked, this, [this] { OpenContext(0); });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() || title == QLatin1String("Quorvel Help")
                           ? QStringLiteral("Quorvel Help")
                           : QStringLiteral("Quorvel Help: ") + title);
    });

    const auto shortcut = [this](const QKeySequence& keys, auto action) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::Key_Escape), [this] { close(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_W), [this] { close(); });
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { browser_->backward(); });
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { browser_->forward(); });
    InstallHelpKey(this, 0);
    browser_->setFocus();
}

void HelpWindow::OpenContext(int context) {
    ShowPageAtTop(QUrl(HelpUrl(context)));
}

int HelpWindow::ContextShown() const {
    return HelpContextOfUrl(browser_->source());
}

void HelpWindow::ShowPageAtTop(const QUrl& url) {
    if (browser_->source() != url) {
        browser_->setSource(url);
    }
    // A page shown again keeps where it was scrolled to; a topic always starts at its heading.
    browser_->verticalScrollBar()->setValue(browser_->verticalScrollBar()->minimum());
    browser_->horizontalScrollBar()->setValue(browser_->horizontalScrollBar()->minimum());
}

QRect HelpWindow::PlaceBeside(const QRect& main, int menuBottom, const QRect& available,
                              const QMargins& frame, const QSize& wanted) {
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    int width = std::min(wanted.width() + frameWidth, available.width());
    int height = std::min(wanted.height() + frameHeight, available.height());
    const int availableRight = available.x() + available.width();
    const int availableBottom = available.y() + available.height();
    const int mainRight = main.x() + main.width();

    const int roomRight = availableRight - (mainRight + Gap);
    const int roomLeft = main.x() - Gap - available.x();
    const int narrowest = std::min(width, MinBesideWidth + frameWidth);
    int x = 0;
    int y = 0;
    if (roomRight >= width || (roomRight >= narrowest && roomRight >= roomLeft)) {
        width = std::min(width, roomRight);
        x = mainRight + Gap;
        y = main.y();
    } else if (roomLeft >= narrowest) {
        width = std::min(width, roomLeft);
        x = main.x() - Gap - width;
        y = main.y();
    } else {
        // No room on either side: over the main window's left part (the categories and the list),
        // below its menu bar, so that the picture or sound the help speaks of stays in view.
        x = std::max(main.x(), available.x());
        y = std::max(menuBottom + Gap, available.y());
        height = std::min(height, availableBottom - y);
        if (height < wanted.height() / 2) {
            // A screen too low for that: the whole height, the menu bar covered.
            y = available.y();
            height = std::min(wanted.height() + frameHeight, available.height());
        }
    }
    x = std::clamp(x, available.x(), std::max(available.x(), availableRight - width));
    y = std::clamp(y, available.y(), std::max(available.y(), availableBottom - height));
    return QRect(x + frame.left(), y + frame.top(), std::max(width - frameWidth, 1),
                 std::max(height - frameHeight, 1));
}

void HelpWindow::PlaceOnScreen() {
    QMainWindow* main = ShownMainWindow();
    const QScreen* screen =
        main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    if (!main) {
        resize(std::min(WantedSize.width(), available.width()),
               std::min(WantedSize.height(), available.height()));
        move(available.center() - rect().center());
        return;
    }
    // The window system puts the same frame around this window as around the main window.
    const QRect outer = main->frameGeometry();
    const QRect inner = main->geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QMenuBar* menu = main->menuBar();
    const int menuBottom = menu->mapToGlobal(QPoint(0, menu->height())).y();
    setGeometry(PlaceBeside(outer, menuBottom, available, frame, WantedSize));
}

void HelpWindow::KeepAbove(QWidget* owner) {
    if (owner == parentWidget()) {
        return;
    }
    const bool shown = isVisible();
    const QRect place = geometry();
    if (owner_) {
        owner_->removeEventFilter(this);
    }
    owner_ = owner;
    setParent(owner, Qt::Window);
    if (owner) {
        owner->installEventFilter(this);
    }
    if (shown) {
        setGeometry(place);
        show();
    }
}

void HelpWindow::closeEvent(QCloseEvent* event) {
    // Closed, the window is deleted as soon as the event loop runs: help asked for meanwhile
    // gets a new one.
    if (TheHelpWindow() == this) {
        TheHelpWindow() = nullptr;
    }
    QWidget::closeEvent(event);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType() && watched != this) {
        auto* widget = static_cast<QWidget*>(watched);
        // A modal dialog opens while the help is shown: the help goes above it, or the dialog
        // would block it.
        if (widget->isWindow() && widget->isModal() && isVisible() && widget != owner_ &&
            !isAncestorOf(widget)) {
            KeepAbove(widget);
        }
        return false;
    }
    if (watched == owner_ && event->type() == QEvent::Hide && !event->spontaneous()) {
        // The dialog that held the help closes: the help stays where it is, above the dialog
        // that is still open under it, if any.
        QWidget* next = QApplication::activeModalWidget();
        if (next == owner_) {
            next = nullptr;
            for (QWidget* w = owner_->parentWidget(); w; w = w->parentWidget()) {
                if (w->isWindow() && w->isModal() && w->isVisible()) {
                    next = w;
                    break;
                }
            }
        }
        KeepAbove(next);
    }
    return QWidget::eventFilter(watched, event);
}

void ShowHelp(int context) {
    QPointer<HelpWindow>& window = TheHelpWindow();
    const bool placed = window && window->isVisible();
    if (!window) {
        window = new HelpWindow;
    }
    window->KeepAbove(QApplication::activeModalWidget());
    window->OpenContext(context);
    if (!placed) {
        window->PlaceOnScreen();
    }
    window->show();
    window->raise();
    window->activateWindow();
}

HelpWindow* HelpWindowIfShown() {
    HelpWindow* window = TheHelpWindow().data();
    return window && window->isVisible() ? window : nullptr;
}

void CloseHelp() {
    if (HelpWindow* window = TheHelpWindow().data()) {
        window->close();
    }
}

void InstallHelpKey(QWidget* window, int context) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [context] { ShowHelp(context); });
}

} // namespace quorvel
