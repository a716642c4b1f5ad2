// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Sound Manager: the workspace's panel of the sounds of the loaded resource set by category,
// the list beside the selected sound's name, length, rate and wave with Play (Stop while it plays);
// Save... (export as a WAV file, several selected sounds into a folder, or dragged out) and
// Replace... (import from a sound file, or one dropped on its row). It works in place on the
// records of the resource set; replacements stay in memory until the set is saved.

#include "editor/core/sounds/SoundOutput.h"
#include "editor/ui/ManagerWindow.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QMimeData;
class QPushButton;
class QShortcut;
class QSplitter;
class QTemporaryDir;

namespace quorvel {

class FilterField;
class TabbedListBox;
class WaveformView;
struct PickedEntries;

// What the Sound Manager works on, and what it reads and plays the sounds with.
struct SoundManagerSetup : ManagerSetup {
    SoundOutput* output = nullptr; // required
};

class SoundManager : public QWidget {
    Q_OBJECT
public:
    // Builds the panel, lists the first category and selects its first row.
    explicit SoundManager(const SoundManagerSetup& setup, QWidget* parent = nullptr);
    ~SoundManager() override;

    // The captions of the categories, for the workspace's side panel (item i is category i).
    static std::span<const char* const> CategoryCaptionList();
    // Lists another category (as the side panel chooses it).
    void ShowCategory(int index);
    // Ctrl+F: the cursor into the find field.
    void FocusFind();
    // The splitter between the list and the sound's panel, for the layout kept in the settings.
    QSplitter* Splitter() const { return splitter_; }
    // The sounds of the selected rows.
    PickedEntries Picked() const;
    // Export... for several selected rows: into a folder at once.
    void ExportSelected();
    // Revert for the selected rows, as one undo step.
    void RevertSelected();
    // The sound file dropped on `row` replaces its sound, as Replace... does with a file.
    void ReplaceRowFrom(int row, const std::string& path);
    // The rows and the sound's panel again after the history changed the sounds (Undo, Redo).
    void ShowChangedSounds();

    // The order of the rows, as a click on a column title sets it; the selected sound stays
    // selected. A column the list does not have is no sort.
    void SetSort(ListSort sort);
    ListSort Sort() const { return sort_; }

    // The selected category: an index into SoundCategoryLetters, or SoundCategoryAll.
    int ItemIndex() const;
    void SetItemIndex(int index);

    // Event handlers, named after their controls.
    void GrpShowClick();
    // Plays the selected sound, or stops the one playing (the button says Stop then).
    void BtnPlayClick();
    // Plays the selected sound, ending one that plays (a double click, Return in the list).
    void PlaySelected();
    // Ends the sound playing; Esc does it too.
    void StopSound();
    // A sound of this panel plays.
    bool Playing() const;
    void SoundListDblClick();
    void BtnSaveClick();
    void BtnReplaceClick();
    // Puts the selected sound back as the loaded file has it.
    void BtnRevertClick();
    // The find field's text has changed: the rows are narrowed again, the selected sound stays
    // selected while it is listed.
    void FilterChanged();

signals:
    // A replacement or a revert changed the history: the Edit menu and the title follow.
    void HistoryChanged();
    // A line for the status bar ("Exported /home/me/laser.wav").
    void StatusText(const QString& text);
    // The rows selected have changed.
    void SelectionChanged();

protected:
    // Return in the list plays the selected sound, anew while one plays.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SoundManagerSetup setup_;
    ManagerHistory history_;
    ManagerDescriptions descriptions_;

    QGroupBox* grpShow_ = nullptr;
    QButtonGroup* grpShowButtons_ = nullptr;
    QPushButton* btnPlay_ = nullptr;
    QShortcut* stopShortcut_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnReplace_ = nullptr;
    QPushButton* btnRevert_ = nullptr;
    TabbedListBox* soundList_ = nullptr;
    FilterField* filter_ = nullptr;
    std::vector<QLabel*> columnTitles_;
    ListSort sort_;
    QSplitter* splitter_ = nullptr;
    QLabel* lblSound_ = nullptr;  // the selected sound's name and description
    QLabel* lblLength_ = nullptr; // its length and rate, or why it cannot be drawn
    WaveformView* waveform_ = nullptr;
    // Where a row dragged out is written: private to this user, removed with the panel.
    std::unique_ptr<QTemporaryDir> dragFolder_;

    void BuildControls();
    void ShowFirstCategory();
    // The selected sound's name, length, rate and wave in the panel beside the list.
    void ShowSelectedSound();
    // Play or Stop on the button, and Esc, as the output plays or not.
    void ShowPlayState();
    QMimeData* DragOut();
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
