// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Image Manager and the Sound Manager have in common: what they work on, and the parts
// both panels are built from. Each manager is a panel of the main window's workspace put together
// in the same order: its controls (BuildControls: made, named and connected in tab order, laid
// out to grow with the panel), then its first category shown. The dialogs of the Image Manager
// share the window set-up and the buttons.

#include "editor/core/DescriptionIndex.h"
#include "editor/core/Dialogs.h"
#include "editor/core/ListSort.h"
#include "editor/core/PaletteInUse.h"
#include "editor/core/ProgramData.h"
#include "editor/core/ReplacementHistory.h"
#include "editor/core/ResourceSet.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

class QButtonGroup;
class QDialog;
class QGroupBox;
class QLabel;
class QPushButton;
class QSplitter;
class QWidget;

namespace quorvel {

class TabbedListBox;

// What a manager window works on; all of it belongs to the main window.
struct ManagerSetup {
    ResourceSet* resources = nullptr;  // required: a loaded set, changed in place
    const ProgramData* data = nullptr; // required: the descriptions
    // The palette the pictures are shown, exported and mapped in: required by the Image Manager.
    const PaletteInUse* palette = nullptr;
    Dialogs* dialogs = nullptr; // required: every message and file dialog of the window
    // Replacements, Revert and Ctrl+Z go through it; null: the window keeps one of its own.
    ReplacementHistory* history = nullptr;
    // The index of `data`, built once by whoever holds the data file; null: the window builds
    // one of its own.
    const DescriptionIndex* descriptions = nullptr;
};

// The history a manager works through: the main window's, else one of the window's own.
class ManagerHistory {
public:
    explicit ManagerHistory(ReplacementHistory* shared);
    ReplacementHistory* operator->() const { return history_; }

private:
    std::unique_ptr<ReplacementHistory> own_;
    ReplacementHistory* history_;
};

// The description index a manager looks up through: the setup's, else one of the window's own.
class ManagerDescriptions {
public:
    explicit ManagerDescriptions(const ManagerSetup& setup);
    const DescriptionIndex& operator*() const { return *index_; }

private:
    std::unique_ptr<DescriptionIndex> own_;
    const DescriptionIndex* index_;
};

// Gives a dialog of a manager its object name and caption, a frame with only a system menu, a
// maximise and a close button, the bold font its layout is designed for, and F1 at its help
// context.
void SetUpManagerWindow(QDialog& window, const QString& objectName, const QString& caption,
                        int helpContext);

// A push button with its object name and caption; its place is set by the window's layout.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption);

// The "Show:" group (object name "grpShow"): an item "grpShowItem<i>" with the id i for each
// caption, then the "All" item with the id `allId`, one below the other without gaps. `items`
// gets the radio buttons.
QGroupBox* MakeShowGroup(QWidget* parent, std::span<const char* const> captions, int allId,
                         QButtonGroup* items);

// The titles over a list's columns, each named "title" and its text without hyphens.
std::vector<QLabel*> MakeColumnTitles(QWidget* parent, std::span<const char* const> titles);

// The titles over a list's columns in a row of their own, each over its column wherever the
// list's font puts the tab stops; `labels` gets them.
QWidget* MakeTitleRow(QWidget* parent, std::span<const char* const> titles,
                      const TabbedListBox& list, std::vector<QLabel*>& labels);

// Clicks on the titles sort the list: `clicked` gets the column of the title. Each title shows
// the pointing hand and says so in its tool tip.
void MakeTitlesSortable(const std::vector<QLabel*>& labels,
                        std::function<void(int column)> clicked);

// The title of the sorted column with an arrow behind it, up for ascending, down for descending;
// the other titles plain.
void ShowSortMark(const std::vector<QLabel*>& labels, std::span<const char* const> titles,
                  ListSort sort);

// The least width of a list for its columns up to `lastColumn`: the text's margins, the tab stop
// of that column, its title and the vertical scroll bar.
int ListWidthForColumns(const TabbedListBox& list, const std::vector<QLabel*>& titles,
                        std::size_t lastColumn);

// A row of buttons and other controls, left-aligned.
QWidget* MakeButtonRow(QWidget* parent, std::initializer_list<QWidget*> controls);

// Fills `panel` with a splitter named `splitterName` between the list side and the preview side,
// half the panel each until the user moves it; neither side collapses.
QSplitter* MakeSidesSplitter(QWidget& panel, const QString& splitterName, QWidget* listSide,
                             QWidget* previewSide);

// Puts the window in the middle of the usable part of its screen.
void CentreOnScreen(QWidget& window);

} // namespace quorvel
