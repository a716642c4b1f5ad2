#pragma once
// The editor's help: HTML pages of its own, shown in one help window. Each help context is an
// anchor of the pages; F1 in a window opens the help at that window's context.

#include "editor/core/HelpContexts.h"

#include <QString>

class QWidget;

namespace quorvel {

// "qrc:/help/quorvel.html#102" for context 102.
QString HelpUrl(int context);

// Shows the help window at the context (a context of 0 shows the contents). The window stays
// usable while a modal dialog is open: it is kept in front of the dialog that asked for it.
void ShowHelp(int context);

// The help window once it has been shown (tests look at it), else null.
QWidget* HelpWindowIfShown();

// F1 in the window (and in every child that does not take F1 itself) shows the context.
void InstallHelpKey(QWidget* window, int context);

} // namespace quorvel
