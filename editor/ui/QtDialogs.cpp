// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/QtDialogs.h"

#include "editor/ui/HelpWindow.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace quorvel {

namespace {

// Dialog texts break their lines with "\r".
QString DialogText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QStyle::StandardPixmap IconFor(MsgType type) {
    switch (type) {
    case MsgType::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MsgType::Error:
        return QStyle::SP_MessageBoxCritical;
    case MsgType::Confirmation:
        return QStyle::SP_MessageBoxQuestion;
    case MsgType::Information:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

bool Has(const std::vector<MsgButton>& buttons, MsgButton b) {
    return std::find(buttons.begin(), buttons.end(), b) != buttons.end();
}

// Escape gives the most cautious answer the dialog offers: Cancel, else No, else OK.
MsgButton EscapeAnswerFor(const std::vector<MsgButton>& buttons) {
    for (const MsgButton b : {MsgButton::Cancel, MsgButton::No, MsgButton::OK}) {
        if (Has(buttons, b)) {
            return b;
        }
    }
    return buttons.empty() ? MsgButton::Cancel : buttons.back();
}

// OK is the default button when there is one, else Yes.
MsgButton DefaultButtonFor(const std::vector<MsgButton>& buttons) {
    return Has(buttons, MsgButton::OK) ? MsgButton::OK : MsgButton::Yes;
}

QString ObjectNameFor(MsgButton b) {
    switch (b) {
    case MsgButton::Yes:
        return QStringLiteral("Yes");
    case MsgButton::No:
        return QStringLiteral("No");
    case MsgButton::OK:
        return QStringLiteral("OK");
    case MsgButton::Cancel:
        return QStringLiteral("Cancel");
    case MsgButton::Help:
        break;
    }
    return QStringLiteral("Help");
}

// Room the window manager's title bar takes beside the title: the window icon and the close,
// maximise and minimise buttons with their margins, in the common themes.
constexpr int TitleBarExtras = 136;

// The push buttons of every box look alike: captions only, no icon (some styles give the
// standard OK button a check mark and nothing else).
void PlainButton(QAbstractButton* button) {
    if (button) {
        button->setIcon(QIcon());
    }
}

QWidget* DialogOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    // Not the help window: it closes on its own, and a dialog it owned would go with it.
    QWidget* active = QApplication::activeWindow();
    return qobject_cast<HelpWindow*>(active) ? nullptr : active;
}

} // namespace

MessageDialog::MessageDialog(const MessageRequest& request, QWidget* parent)
    : QDialog(parent), answer_(EscapeAnswerFor(request.buttons)),
      escapeAnswer_(EscapeAnswerFor(request.buttons)) {
    setWindowTitle(TitleFor(request.type));
    setObjectName(QStringLiteral("MessageDialog"));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(IconFor(request.type), nullptr, this).pixmap(size));
    icon->setAlignment(Qt::AlignTop);

    auto* text = new QLabel(DialogText(request.text), this);
    text->setObjectName(QStringLiteral("Message"));
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(8);
    top->addWidget(text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const MsgButton defaultButton = DefaultButtonFor(request.buttons);
    for (const MsgButton b : request.buttons) {
        auto* button = new QPushButton(CaptionFor(b), this);
        button->setObjectName(ObjectNameFor(b));
        button->setDefault(b == defaultButton);
        button->setAutoDefault(false);
        PlainButton(button);
        if (b == MsgButton::Help) {
            const int context = request.helpContext;
            connect(button, &QPushButton::clicked, this, [context] { ShowHelp(context); });
        } else {
            connect(button, &QPushButton::clicked, this, [this, b] {
                answer_ = b;
                done(Accepted);
            });
        }
        buttons->addWidget(button);
    }
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    // A box narrower than its title would have the title cut by the window manager.
    layout->addSpacerItem(
        new QSpacerItem(TitleWidth(windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (request.helpContext != 0) {
        InstallHelpKey(this, request.helpContext);
    }
}

void MessageDialog::reject() {
    answer_ = escapeAnswer_;
    QDialog::reject();
}

int TitleWidth(const QString& title) {
    // Title bars commonly use the bold window font.
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + TitleBarExtras;
}

QString MessageDialog::TitleFor(MsgType type) {
    switch (type) {
    case MsgType::Warning:
        return QStringLiteral("Warning");
    case MsgType::Error:
        return QStringLiteral("Error");
    case MsgType::Confirmation:
        return QStringLiteral("Confirm");
    case MsgType::Information:
        break;
    }
    return QStringLiteral("Information");
}

QString MessageDialog::CaptionFor(MsgButton button) {
    switch (button) {
    case MsgButton::Yes:
        return QStringLiteral("&Yes");
    case MsgButton::No:
        return QStringLiteral("&No");
    case MsgButton::OK:
        return QStringLiteral("OK");
    case MsgButton::Cancel:
        return QStringLiteral("Cancel");
    case MsgButton::Help:
        break;
    }
    return QStringLiteral("&Help");
}

namespace {

// The description without the patterns it names at its end in the filter's own form
// ("Pictures (*.bmp;*.png)" for *.bmp and *.png gives "Pictures"); else the whole description.
QString WithoutOwnPatterns(const QString& description, const QStringList& patterns) {
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    if (open < 0 || !description.endsWith(QLatin1Char(')'))) {
        return description;
    }
    const QString named = description.mid(open + 1, description.size() - open - 2);
    if (named.split(QRegularExpression(QStringLiteral("[; ]+")), Qt::SkipEmptyParts) != patterns) {
        return description;
    }
    return description.left(open).trimmed();
}

} // namespace

QStringList QtNameFilters(const std::string& filter) {
    QStringList filters;
    for (const NameFilter& f : ParseFilter(filter)) {
        QStringList patterns;
        for (const auto& p : f.patterns) {
            patterns << QString::fromStdString(p);
        }
        // Qt takes the patterns from the parentheses at the end of the label, separated by
        // blanks; a description that names them already names them once.
        const QString description =
            WithoutOwnPatterns(QString::fromStdString(f.description), patterns);
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + ')';
    }
    return filters;
}

QFileDialog* MakeFileDialog(const FileDialogRequest& request, QWidget* parent) {
    auto* dialog = new QFileDialog(parent, QString::fromStdString(request.title));
    dialog->setObjectName(request.kind == FileDialogKind::Open ? QStringLiteral("OpenDialog")
                                                               : QStringLiteral("SaveDialog"));
    // Qt's own dialog everywhere: it matches the patterns without regard to case (the game's
    // files are often spelt in capitals, "DESCENT.PIG") and answers F1.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    if (request.kind == FileDialogKind::Folder) {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else if (request.kind == FileDialogKind::Open) {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(request.fileMustExist ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
    }

    if (!request.filter.empty()) {
        const QStringList filters = QtNameFilters(request.filter);
        dialog->setNameFilters(filters);
        if (request.filterIndex < static_cast<std::size_t>(filters.size())) {
            dialog->selectNameFilter(filters[static_cast<qsizetype>(request.filterIndex)]);
        }
        if (request.kind == FileDialogKind::Save && filters.size() > 1) {
            // The chosen type gives its extension to a name typed without one.
            const std::vector<NameFilter> parsed = ParseFilter(request.filter);
            const auto suffixOf = [parsed](qsizetype index) {
                return index < 0 || index >= static_cast<qsizetype>(parsed.size())
                           ? QString()
                           : QString::fromStdString(
                                 FilterExtension(parsed[static_cast<std::size_t>(index)]));
            };
            dialog->setDefaultSuffix(suffixOf(static_cast<qsizetype>(request.filterIndex)));
            QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                             [dialog, filters, suffixOf](const QString& selected) {
                                 dialog->setDefaultSuffix(suffixOf(filters.indexOf(selected)));
                             });
        }
    }

    if (!request.initialDir.empty()) {
        dialog->setDirectory(QString::fromStdString(request.initialDir));
    }
    if (!request.fileName.empty()) {
        dialog->selectFile(QString::fromStdString(request.fileName));
    }
    if (request.helpContext != 0) {
        InstallHelpKey(dialog, request.helpContext);
    }
    return dialog;
}

MsgButton QtDialogs::MessageDlg(const MessageRequest& request) {
    MessageDialog dialog(request, DialogOwner());
    dialog.exec();
    return dialog.Answer();
}

void QtDialogs::MessageBox(const BoxRequest& request) {
    QMessageBox box(request.ownerless ? nullptr : DialogOwner());
    box.setWindowTitle(QString::fromStdString(request.title));
    box.setTextFormat(Qt::PlainText);
    box.setText(DialogText(request.text));
    switch (request.icon) {
    case BoxIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case BoxIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case BoxIcon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case BoxIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
        PlainButton(ok);
        ok->setObjectName(QStringLiteral("OK"));
    }
    // The box sizes itself to its text; a short text under a long title ("Bitmap error") would
    // leave the window manager too little room for the title. The grid's last row gets a spacer
    // as wide as the title needs.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(TitleWidth(box.windowTitle()), 0, QSizePolicy::Fixed,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
}

std::optional<std::string> QtDialogs::RunFileDialog(const FileDialogRequest& request) {
    QFileDialog* dialog = MakeFileDialog(request, DialogOwner());
    std::optional<std::string> chosen;
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        chosen = dialog->selectedFiles().front().toStdString();
    }
    delete dialog;
    return chosen;
}

} // namespace quorvel
