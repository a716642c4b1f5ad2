#include "editor/ui/HelpWindow.h"

#include <QApplication>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

namespace quorvel {

namespace {

QPointer<QTextBrowser>& TheHelpWindow() {
    static QPointer<QTextBrowser> window;
    return window;
}

} // namespace

QString HelpUrl(int context) {
    const QString page = QStringLiteral("qrc:/help/quorvel.html");
    return context > 0 ? page + QLatin1Char('#') + QString::number(context) : page;
}

void ShowHelp(int context) {
    // A window that is not a child of the running modal dialog would be blocked by it.
    QWidget* owner = QApplication::activeModalWidget();
    QPointer<QTextBrowser>& window = TheHelpWindow();
    if (!window) {
        window = new QTextBrowser(owner);
        window->setObjectName(QStringLiteral("HelpWindow"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setOpenExternalLinks(false);
        window->resize(560, 480);
        InstallHelpKey(window, 0);
    }
    if (window->parentWidget() != owner) {
        window->setParent(owner);
    }
    window->setWindowFlags(Qt::Window);
    window->setWindowTitle(QStringLiteral("Quorvel Help"));
    window->setSource(QUrl(HelpUrl(context)));
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* HelpWindowIfShown() {
    return TheHelpWindow().data();
}

void InstallHelpKey(QWidget* window, int context) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [context] { ShowHelp(context); });
}

} // namespace quorvel
