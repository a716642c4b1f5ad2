// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The find field above a manager's list: "Find:" and a line edit (object name "edFilter") whose
// words narrow the list as one types. Ctrl+F anywhere in the window puts the cursor into it; Esc
// in it clears it (an empty field leaves Esc to the window); Return or Down go on to the list.

#include "editor/core/ListFilter.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace quorvel {

class FilterField : public QWidget {
    Q_OBJECT
public:
    // `window` owns the field and gets the Ctrl+F shortcut.
    explicit FilterField(QWidget* window);

    // Where Return and Down take the keyboard focus.
    void SetList(QWidget* list) { list_ = list; }

    // What the field's text asks for.
    ListFilter Filter() const;
    QLineEdit* Edit() const { return edit_; }

signals:
    // The text has changed: the list is to be narrowed again.
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* label_;
    QLineEdit* edit_;
    QWidget* list_ = nullptr;
};

} // namespace quorvel
