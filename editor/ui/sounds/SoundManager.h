// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Sound Manager: the sounds of the loaded resource set by category, with Play, Save... (export
// as a WAV file) and Replace... (import from a WAV file). A modal window that works in place on
// the records of the resource set; replacements stay in memory until the set is saved.

#include "editor/core/sounds/SoundOutput.h"
#include "editor/ui/ManagerWindow.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quorvel {

class FilterField;
class TabbedListBox;

// What the Sound Manager works on, and what it reads and plays the sounds with.
struct SoundManagerSetup : ManagerSetup {
    SoundOutput* output = nullptr; // required
};

class SoundManager : public QDialog {
    Q_OBJECT
public:
    // Builds the window, lists the first category and selects its first row.
    explicit SoundManager(const SoundManagerSetup& setup, QWidget* parent = nullptr);

    // The selected category: an index into SoundCategoryLetters, or SoundCategoryAll.
    int ItemIndex() const;
    void SetItemIndex(int index);

    // Event handlers, named after their controls.
    void GrpShowClick();
    void BtnPlayClick();
    void SoundListDblClick();
    void BtnSaveClick();
    void BtnReplaceClick();
    // Puts the selected sound back as the loaded file has it.
    void BtnRevertClick();
    // Ctrl+Z: undoes the last step when it changed sounds (a step of the Image Manager waits for
    // the main window's Edit menu); the rows follow.
    void UndoKey();
    // The find field's text has changed: the rows are narrowed again, the selected sound stays
    // selected while it is listed.
    void FilterChanged();

private:
    SoundManagerSetup setup_;
    ManagerHistory history_;
    ManagerDescriptions descriptions_;

    QGroupBox* grpShow_ = nullptr;
    QButtonGroup* grpShowButtons_ = nullptr;
    QPushButton* btnPlay_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnReplace_ = nullptr;
    QPushButton* btnRevert_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    TabbedListBox* soundList_ = nullptr;
    FilterField* filter_ = nullptr;
    std::vector<QLabel*> columnTitles_;

    void BuildControls();
    void PlaceControls();
    void ShowFirstCategory();
    // Lists the rows of the chosen category and filter and selects the row of `keep` when it is
    // listed, else the first; sets the buttons.
    void FillList(std::optional<std::size_t> keep);
    // The sound of the selected row, null when the list is empty.
    TSound* SelectedSound();
    // The index in the SoundList of the selected row's sound.
    std::optional<std::size_t> SelectedIndex() const;
    void UpdateRevertButton();
    // Runs one command; a file error ends it with the standard error box and the window stays.
    // The list has the focus afterwards.
    bool RunCommand(const std::function<void()>& command);
    // Says why Play or Save... cannot convert the sound, when they cannot; true then.
    bool RefusedConversion(const TSound& sound);
};

} // namespace quorvel
