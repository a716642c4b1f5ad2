// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/FilterField.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

namespace quorvel {

// Lays out a label and a line edit in one row and turns the typed text into a ListFilter. Each
// change of the text emits Changed, and the receiver calls Filter() for the new condition; the
// field itself does no filtering. Key presses in the edit pass through eventFilter first, which
// may clear the text or move the focus to the widget given to SetList.
FilterField::FilterField(QWidget* window)
    : QWidget(window), label_(new QLabel(QStringLiteral("Find:"), this)),
      edit_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("filterField"));
    label_->setObjectName(QStringLiteral("lblFilter"));
    label_->setBuddy(edit_);
    edit_->setObjectName(QStringLiteral("edFilter"));
    edit_->setPlaceholderText(QStringLiteral("name or description (Ctrl+F)"));
    edit_->setClearButtonEnabled(true);
    // The entry names have 8 characters and the descriptions 35: more is never needed.
    edit_->setMaxLength(64);
    edit_->installEventFilter(this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label_);
    row->addWidget(edit_, 1);

    auto* find = new QShortcut(QKeySequence::Find, window);
    find->setObjectName(QStringLiteral("findShortcut"));
    connect(find, &QShortcut::activated, this, [this] {
        edit_->setFocus(Qt::ShortcutFocusReason);
        // With the old words selected, typing replaces them.
        edit_->selectAll();
    });
    connect(edit_, &QLineEdit::textChanged, this, &FilterField::Changed);
}

ListFilter FilterField::Filter() const {
    const QString text = edit_->text();
    for (const QChar c : text) {
        // Names and descriptions are Latin-1: a character beyond it is in none of them.
        if (c.unicode() > 0xFF) {
            return ListFilter::MatchingNothing();
        }
    }
    // The loop has ruled out every character that toLatin1 would have to replace, so the
    // conversion loses nothing.
    return ListFilter(text.toLatin1().toStdString());
}

bool FilterField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
            !edit_->text().isEmpty()) {
            // Clearing emits textChanged and so Changed, which brings the full list back. The key
            // is then consumed, so only a second Esc reaches the window.
            edit_->clear();
            return true;
        }
        // Return would otherwise press the window's default button (Done closes the window).
        const bool onToList = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                              key->key() == Qt::Key_Down;
        // Without a list set, these keys keep their usual effect.
        if (onToList && list_) {
            list_->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvel
