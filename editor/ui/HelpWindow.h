// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's help browser: HTML pages of its own (Qt resources under qrc:/help/), one page per
// help context and a contents page that links them all, shown in one top-level window with Back,
// Forward, Contents and Close. F1 in a window opens the page of that window's context.
//
// The window lives beside the editor's main window and closes with it. While a modal dialog is
// open it is kept a child window of that dialog, since a window outside the dialog would be
// blocked by it; when the dialog closes the help window moves back to the top level and stays
// open where it was.

#include "editor/core/HelpContexts.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace quorvel {

// "qrc:/help/image-manager.html" for context 201; the contents page for 0 and for a context
// without a page of its own.
QString HelpUrl(int context);

// The context whose page the URL shows (0 for the contents page and for any other URL).
int HelpContextOfUrl(const QUrl& url);

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the page of the context at its top; a context of 0 shows the contents.
    void OpenContext(int context);
    // The context of the page shown (0 for the contents page).
    int ContextShown() const;
    QTextBrowser* Browser() const { return browser_; }

    // Where the window goes beside `main` (the editor's main window, its frame included) on a
    // screen whose available area is `available`: right of it when there is room, else left of
    // it, else over its left part below its menu bar (the preview at the right stays in view);
    // always inside `available`. `frame` is what the window system adds around a window's
    // client area (left, top, right, bottom).
    // Answers the client area's geometry.
    static QRect PlaceBeside(const QRect& main, int menuBottom, const QRect& available,
                             const QMargins& frame, const QSize& wanted);

    // Puts the window beside the editor's main window (centred on the screen when there is none).
    void PlaceOnScreen();
    // Makes the window a child window of the modal dialog `owner` (null: a window of its own);
    // a shown window stays shown where it is.
    void KeepAbove(QWidget* owner);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextBrowser* browser_;
    QPushButton* back_;
    QPushButton* forward_;
    QPushButton* contents_;
    QPushButton* close_;
    QPointer<QWidget> owner_;

    void ShowPageAtTop(const QUrl& url);
};

// Shows the help window at the context (a context of 0 shows the contents). The window stays
// usable while a modal dialog is open.
void ShowHelp(int context);

// The help window once it has been shown and while it is open, else null.
HelpWindow* HelpWindowIfShown();

// Closes the help window, if it is open: the editor's main window does so when it closes.
void CloseHelp();

// F1 in the window (and in every child that does not take F1 itself) shows the context.
void InstallHelpKey(QWidget* window, int context);

} // namespace quorvel
