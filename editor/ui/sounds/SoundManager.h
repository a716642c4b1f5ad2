#pragma once
// The Sound Manager: the sounds of the loaded resource set by category, with Play, Save... (export
// as a WAV file) and Replace... (import from a WAV file). A modal window that works in place on
// the records of the resource set; replacements stay in memory until the set is saved.

#include "common/BinaryFile.h"
#include "editor/core/Dialogs.h"
#include "editor/core/ProgramData.h"
#include "editor/core/ReplacementHistory.h"
#include "editor/core/ResourceSet.h"
#include "editor/core/sounds/SoundOutput.h"
#include "editor/ui/TabbedListBox.h"
#include "formats/InputFault.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quorvel {

class FilterField;

// What the window works on, all owned by the main window. `resFile` is the loaded PIG file, open
// for reading for the whole life of the window.
struct SoundManagerContext {
    ResourceSet& resources;
    BinaryFile& resFile;
    const ProgramData& data;
    Dialogs& dialogs;
    SoundOutput& output;
    // Replacements, Revert and Ctrl+Z go through it; null: the window keeps one of its own.
    ReplacementHistory* history = nullptr;
};

class SoundManager : public QDialog {
    Q_OBJECT
public:
    SoundManager(const SoundManagerContext& context, QWidget* owner);

    // The selected category: an index into SoundCategoryLetters, or SoundCategoryAll.
    int ItemIndex() const;
    void SetItemIndex(int index);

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
    SoundManagerContext context_;
    std::unique_ptr<ReplacementHistory> ownHistory_;
    ReplacementHistory* history_;
    QGroupBox* grpShow_;
    QButtonGroup* showButtons_;
    QPushButton* btnPlay_;
    QPushButton* btnSave_;
    QPushButton* btnReplace_;
    QPushButton* btnRevert_;
    QPushButton* btnOk_;
    TabbedListBox* soundList_;
    FilterField* filter_;
    std::vector<QLabel*> columnTitles_;

    void ShowFirstCategory();
    // Lists the rows of the chosen category and filter and selects the row of `keep` when it is
    // listed, else the first; sets the buttons.
    void FillList(std::optional<std::size_t> keep);
    void CreateControls();
    void PlaceControls();
    // The sound of the selected row, null when the list is empty.
    TSound* SelectedSound();
    // The index in the SoundList of the selected row's sound.
    std::optional<std::size_t> SelectedIndex() const;
    void UpdateRevertButton();
    // Runs a command; a failing file operation ends it with the standard error box.
    void RunCommand(const std::function<void()>& command);
    // Says why Play or Save... cannot convert the sound, when they cannot; true then.
    bool RefusedConversion(const TSound& sound);
    // A fault of the picked sound file in the information box with OK and Help; a silent one
    // shows nothing.
    void ShowWaveMessage(const InputFault& fault);
};

} // namespace quorvel
