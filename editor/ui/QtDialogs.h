// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Dialogs layer on Qt: message dialogs with a fixed title and icon for each type and fixed
// button captions, plain message boxes, and the open and save dialogs.

#include "editor/core/Dialogs.h"

#include <QDialog>

class QFileDialog;
class QPushButton;

namespace quorvel {

// The window of one MessageRequest: icon, text, the buttons in the order asked. Help shows the
// help at the request's context and keeps the dialog open.
class MessageDialog : public QDialog {
    Q_OBJECT
public:
    explicit MessageDialog(const MessageRequest& request, QWidget* parent = nullptr);

    MsgButton Answer() const { return answer_; }

    // "Information", "Warning", "Error" or "Confirm".
    static QString TitleFor(MsgType type);
    // "&Yes", "&No", "OK", "Cancel", "&Help".
    static QString CaptionFor(MsgButton button);

protected:
    void reject() override;

private:
    MsgButton answer_;
    MsgButton escapeAnswer_;
};

// How wide a box must be so that the window manager shows its whole title: the title in the
// bold window font and the title bar's icon and buttons.
int TitleWidth(const QString& title);

// The file dialog of a FileDialogRequest, ready to run (tests look at it before it runs).
QFileDialog* MakeFileDialog(const FileDialogRequest& request, QWidget* parent);

// "PIG files (*.pig)" for the filter "PIG files (*.pig)|*.pig".
QStringList QtNameFilters(const std::string& filter);

class QtDialogs : public Dialogs {
public:
    MsgButton MessageDlg(const MessageRequest& request) override;
    void MessageBox(const BoxRequest& request) override;
    std::optional<std::string> RunFileDialog(const FileDialogRequest& request) override;
};

} // namespace quorvel
