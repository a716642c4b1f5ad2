// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/sounds/SoundManager.h"

#include "common/TextRoutines.h"
#include "editor/core/sounds/SoundList.h"
#include "editor/core/sounds/SoundRecord.h"
#include "editor/core/sounds/SoundReplace.h"
#include "editor/core/sounds/SoundRow.h"
#include "editor/core/sounds/WavePeaks.h"
#include "editor/ui/Artwork.h"
#include "editor/ui/EntryExport.h"
#include "editor/ui/FilterField.h"
#include "editor/ui/HelpWindow.h"
#include "editor/ui/Hourglass.h"
#include "editor/ui/TabbedListBox.h"
#include "editor/ui/sounds/WaveformView.h"
#include "formats/wav/PlayableWave.h"
#include "formats/wav/SoundWav.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace quorvel {

namespace {

// Shows the sounds of a resource set as a list with a preview, and plays, exports, replaces and
// reverts them. A row carries its sound's index in SoundList under Qt::UserRole, so sorting and
// filtering can move rows without losing track of the sound. Changes of category, find text or
// sort rebuild the rows in FillList; making a row current there refreshes the preview through
// currentRowChanged. Replacements and reverts go through history_ and rewrite row texts in place.
// Whether a sound plays is asked of the output, which calls back into ShowPlayState when one ends.
constexpr const char* SoundFilter = "Sound (*.wav)|*.wav";

// A sound longer than this is not read for its drawing: the header may claim up to 2 GB.
constexpr std::int32_t MaxDrawnSoundBytes = 16 * 1024 * 1024;

// The cursor of the application for the life of a command, restored on every path.
class ScopedCursor {
public:
    // Qt keeps override cursors on a stack, so an instance inside another puts the outer cursor
    // back when it ends.
    explicit ScopedCursor(const QCursor& cursor) { QApplication::setOverrideCursor(cursor); }
    ~ScopedCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore twice for one push and take a cursor off the stack that belongs to
    // someone else.
    ScopedCursor(const ScopedCursor&) = delete;
    ScopedCursor& operator=(const ScopedCursor&) = delete;
};

// Latin-1 maps a byte to the character of the same code, so 0xE9 becomes U+00E9 instead of being
// read as part of a UTF-8 sequence.
QString TextOf(const std::string& latin1) {
    return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}

FileDialogRequest SaveWAVDlg(const TSound& sound) {
    FileDialogRequest r;
    r.kind = FileDialogKind::Save;
    r.title = "Save sound";
    r.filter = SoundFilter;
    r.fileName = LeftText(SoundExportFileName(sound), MaxDialogFileName);
    r.pathMustExist = true;
    r.overwritePrompt = true;
    r.folder = DialogFolder::SoundExport;
    return r;
}

} // namespace

// The order matters: the controls must exist before the first category fills the list. That fill
// already asks the output whether it plays, so setup.output has to be set before the panel is
// built.
SoundManager::SoundManager(const SoundManagerSetup& setup, QWidget* parent)
    : QWidget(parent), setup_(setup), history_(setup.history), descriptions_(setup) {
    setObjectName(QStringLiteral("soundManager"));
    BuildControls();
    ShowFirstCategory();
    setup_.output->SetEndedHandler([this] { ShowPlayState(); });
}

SoundManager::~SoundManager() {
    // The output outlives the panel (it is the session's): no word may come back to it.
    setup_.output->SetEndedHandler({});
    // Stopped after the handler is gone: ending a sound reports it, and the handler would then
    // work on the controls of a panel being destroyed.
    setup_.output->Stop();
}

void SoundManager::BuildControls() {
    // The categories are the workspace's side panel; the group keeps the choice.
    grpShowButtons_ = new QButtonGroup(this);
    grpShow_ = MakeShowGroup(this, SoundCategoryCaptions, static_cast<int>(SoundCategoryAll),
                             grpShowButtons_);
    grpShow_->hide();
    // Moving the choice toggles two buttons, the old one off and the new one on; reacting to the
    // checked one alone fills the list once.
    connect(grpShowButtons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) {
            GrpShowClick();
        }
    });

    auto* listSide = new QWidget(this);
    listSide->setObjectName(QStringLiteral("listSide"));
    btnSave_ = MakeButton(listSide, "BtnSave", "&Save...");
    connect(btnSave_, &QPushButton::clicked, this, &SoundManager::ExportSelected);
    btnReplace_ = MakeButton(listSide, "BtnReplace", "&Replace...");
    connect(btnReplace_, &QPushButton::clicked, this, &SoundManager::BtnReplaceClick);
    // Alt+V is the View menu's.
    btnRevert_ = MakeButton(listSide, "btnRevert", "Rever&t");
    btnRevert_->setToolTip(QStringLiteral("Put the sound back as the loaded file has it"));
    connect(btnRevert_, &QPushButton::clicked, this, &SoundManager::BtnRevertClick);

    soundList_ = new TabbedListBox(listSide);
    soundList_->setObjectName(QStringLiteral("soundList"));
    soundList_->SetTabStops({SoundListTabStops.begin(), SoundListTabStops.end()});
    // Several rows can be selected while one is current. Play, Replace and the Revert button work
    // on the current row; Picked and the Save caption go by the selected ones.
    soundList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    soundList_->setMinimumSize(0, 0);
    // Also runs when the list is cleared and no row is current, which empties the preview. No row
    // may be added before BuildControls has ended, since the labels and the waveform used here are
    // created further down.
    connect(soundList_, &QListWidget::currentRowChanged, this, [this] {
        UpdateRevertButton();
        ShowSelectedSound();
    });
    connect(soundList_, &QListWidget::itemSelectionChanged, this, [this] {
        UpdateRevertButton();
        btnSave_->setText(soundList_->ChosenRows().size() > 1 ? QStringLiteral("&Save all...")
                                                              : QStringLiteral("&Save..."));
        emit SelectionChanged();
    });
    connect(soundList_, &QListWidget::itemDoubleClicked, this, &SoundManager::SoundListDblClick);
    soundList_->installEventFilter(this);
    soundList_->SetDragOut([this] { return DragOut(); });
    soundList_->SetFileDrop([this](int row, const QStringList& paths) {
        if (paths.size() != 1) {
            setup_.dialogs->MessageDlg({"Drop one sound file on a sound to replace it.",
                                        MsgType::Information,
                                        {MsgButton::OK},
                                        0});
            return;
        }
        // The row is passed on unchecked; ReplaceRowFrom ignores one outside the list.
        ReplaceRowFrom(row, paths.front().toStdString());
    });

    filter_ = new FilterField(this);
    filter_->setParent(listSide);
    filter_->SetList(soundList_);
    auto* listColumn = new QVBoxLayout(listSide);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->addWidget(MakeButtonRow(listSide, {btnSave_, btnReplace_, btnRevert_}));
    listColumn->addWidget(filter_);
    listColumn->addWidget(
        MakeTitleRow(listSide, SoundListColumnTitles, *soundList_, columnTitles_));
    // The columns stay whole beside their titles: the list never scrolls sideways.
    soundList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wide enough for the columns of one category; "All" adds its Category column behind them.
    soundList_->setMinimumWidth(
        ListWidthForColumns(*soundList_, columnTitles_, SoundColumnCategory - 1));
    // The next sort is worked out from the present one, so clicking the same title again can give
    // a different result; SetSort drops a sort that changes nothing.
    MakeTitlesSortable(columnTitles_, [this](int column) { SetSort(sort_.Clicked(column)); });
    listColumn->addWidget(soundList_, 1);
    connect(filter_, &FilterField::Changed, this, &SoundManager::FilterChanged);

    auto* previewSide = new QWidget(this);
    previewSide->setObjectName(QStringLiteral("previewSide"));
    lblSound_ = new QLabel(previewSide);
    lblSound_->setObjectName(QStringLiteral("lblSound"));
    // Names and descriptions are data: with the label's automatic format, text that looks like
    // markup would be rendered as rich text.
    lblSound_->setTextFormat(Qt::PlainText);
    lblSound_->setWordWrap(true);
    QFont bold = lblSound_->font();
    bold.setBold(true);
    lblSound_->setFont(bold);
    lblLength_ = new QLabel(previewSide);
    lblLength_->setObjectName(QStringLiteral("lblLength"));
    lblLength_->setTextFormat(Qt::PlainText);
    lblLength_->setWordWrap(true);
    btnPlay_ = MakeButton(previewSide, "BtnPlay", "&Play");
    btnPlay_->setDefault(true);
    connect(btnPlay_, &QPushButton::clicked, this, &SoundManager::BtnPlayClick);
    // Esc ends a sound anywhere in the panel, but only while one plays: the find field's Esc
    // clears its text otherwise.
    stopShortcut_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    stopShortcut_->setContext(Qt::WidgetWithChildrenShortcut);
    stopShortcut_->setEnabled(false);
    connect(stopShortcut_, &QShortcut::activated, this, &SoundManager::StopSound);
    waveform_ = new WaveformView(previewSide);
    auto* previewColumn = new QVBoxLayout(previewSide);
    previewColumn->setContentsMargins(0, 0, 0, 0);
    previewColumn->addWidget(lblSound_);
    previewColumn->addWidget(lblLength_);
    previewColumn->addWidget(waveform_, 1);
    previewColumn->addWidget(MakeButtonRow(previewSide, {btnPlay_}));
    // Tab follows the order on the screen, from the last button through the find field and the
    // list to Play. The list is created before the find field, so the order of creation would
    // differ.
    QWidget::setTabOrder(btnRevert_, filter_->Edit());
    QWidget::setTabOrder(filter_->Edit(), soundList_);
    QWidget::setTabOrder(soundList_, btnPlay_);

    splitter_ = MakeSidesSplitter(*this, QStringLiteral("soundSplitter"), listSide, previewSide);
}

bool SoundManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == soundList_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            // Not BtnPlayClick, which would stop a sound that plays. Returning true then keeps the
            // key from the list's own handling.
            PlaySelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SoundManager::ShowFirstCategory() {
    // SetItemIndex is silent, so the rows have to be filled by the call after it.
    SetItemIndex(0);
    GrpShowClick();
}

std::span<const char* const> SoundManager::CategoryCaptionList() {
    return SoundCategoryCaptions;
}

void SoundManager::ShowCategory(int index) {
    // An index without a button is ignored, and choosing the present category again keeps the rows
    // and the selection as they are.
    if (grpShowButtons_->button(index) && index != ItemIndex()) {
        SetItemIndex(index);
        GrpShowClick();
    }
}

void SoundManager::FocusFind() {
    filter_->Edit()->setFocus(Qt::ShortcutFocusReason);
    filter_->Edit()->selectAll();
}

void SoundManager::ShowSelectedSound() {
    // Cleared first, so that none of the early returns below, nor a failed read, leaves the wave
    // of the sound shown before.
    waveform_->Clear();
    const TSound* sound = SelectedSound();
    if (!sound) {
        lblSound_->clear();
        lblLength_->clear();
        return;
    }
    lblSound_->setText(
        TextOf(sound->EntryName + "  " + SoundDescriptionOf(*descriptions_, *sound)));
    if (sound->Packed()) {
        lblLength_->setText(TextOf(PackedSoundText(*sound)));
        return;
    }
    lblLength_->setText(TextOf(
        SoundDurationText(sound->Header.Length, static_cast<std::uint32_t>(GameSampleRate))));
    // The limit is 16 * 1024 * 1024 = 16777216 bytes; a sound of exactly that length is still
    // drawn.
    if (sound->Header.Length > MaxDrawnSoundBytes) {
        lblLength_->setText(lblLength_->text() + QStringLiteral("\nToo long to be drawn."));
        return;
    }
    // A body the file cannot give is said here, once for the row, not in a box.
    try {
        // Not run through RunCommand: that would move the focus to the list, and this also runs
        // while the user types in the find field, as the narrowed rows get a new current one.
        const std::vector<std::uint8_t> image =
            BuildSoundWAV(setup_.resources->PigFile(), setup_.resources->DataAreaStart, *sound);
        if (const Parsed<PlayableWave> wave = ParsePlayableWave(image)) {
            waveform_->SetWave(*wave);
        }
    } catch (const std::exception& e) {
        lblLength_->setText(lblLength_->text() + QStringLiteral("\nCannot be read: ") +
                            QString::fromLocal8Bit(e.what()));
    }
}

PickedEntries SoundManager::Picked() const {
    PickedEntries picked;
    for (const int row : soundList_->ChosenRows()) {
        // Indexes into SoundList, not row numbers, so they mean the same to the history and the
        // export whatever the sort and the filter.
        picked.sounds.push_back(
            static_cast<std::size_t>(soundList_->item(row)->data(Qt::UserRole).toULongLong()));
    }
    return picked;
}

void SoundManager::ExportSelected() {
    // With no row or one row selected, the save dialog for a single file is used, and it takes the
    // current row; from two rows on, the export goes to a folder.
    if (soundList_->ChosenRows().size() <= 1) {
        BtnSaveClick();
        return;
    }
    ExportToFolder(setup_, Picked(), [this](const QString& text) { emit StatusText(text); });
    soundList_->setFocus();
}

void SoundManager::RevertSelected() {
    // All the indexes go over in one call, which is what makes them one undo step; when nothing
    // was reverted, neither the rows nor the title need to follow.
    if (history_->RevertSounds(*setup_.resources, Picked().sounds)) {
        ShowChangedSounds();
        emit HistoryChanged();
    }
}

QMimeData* SoundManager::DragOut() {
    return DragOutExport(setup_, Picked(), dragFolder_);
}

int SoundManager::ItemIndex() const {
    // The group answers -1 when no button is checked, and callers turn the result into an unsigned
    // index. ShowFirstCategory checks a button before the first fill for that reason.
    return grpShowButtons_->checkedId();
}

void SoundManager::SetItemIndex(int index) {
    // Without the blocker the toggle would fill the list through GrpShowClick, and callers that
    // fill it themselves would do so twice. The index must have a button; ShowCategory tests that
    // beforehand.
    const QSignalBlocker quiet(grpShowButtons_);
    grpShowButtons_->button(index)->setChecked(true);
}

void SoundManager::GrpShowClick() {
    // Nothing is kept from the category before, so the first row is selected.
    FillList(std::nullopt);
    if (soundList_->count() > 0) {
        soundList_->setFocus();
    }
}

void SoundManager::SetSort(ListSort sort) {
    // Turned into the default sort before the comparison, so an unknown column on an unsorted list
    // does not cause a refill.
    if (sort.column >= SoundColumnCount) {
        sort = {};
    }
    if (sort == sort_) {
        return;
    }
    sort_ = sort;
    ShowSortMark(columnTitles_, SoundListColumnTitles, sort_);
    // The index is read before FillList runs, while the current row still exists.
    FillList(SelectedIndex());
}

void SoundManager::FilterChanged() {
    const QListWidgetItem* item = soundList_->currentItem();
    // The index is copied out of the item because FillList deletes the items when it clears the
    // list.
    FillList(item ? std::optional<std::size_t>(item->data(Qt::UserRole).toULongLong())
                  : std::nullopt);
}

void SoundManager::FillList(std::optional<std::size_t> keep) {
    soundList_->clear();
    const std::vector<SoundListRow> rows =
        SoundRowsOf(setup_.resources->SoundList, *descriptions_,
                    static_cast<std::size_t>(ItemIndex()), filter_->Filter(), sort_);
    columnTitles_.at(SoundColumnCategory)
        ->setVisible(static_cast<std::size_t>(ItemIndex()) == SoundCategoryAll);
    // Row 0 stands when `keep` is empty or its sound is not among the new rows.
    int selected = 0;
    for (const SoundListRow& row : rows) {
        if (keep && row.sound == *keep) {
            // The count before adding is the row this item will get: with two rows already listed,
            // the third lands on row 2.
            selected = soundList_->count();
        }
        auto* item = new QListWidgetItem(TextOf(row.text));
        item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(row.sound));
        soundList_->addItem(item);
    }
    // An empty list says why it is empty.
    soundList_->SetEmptyText(filter_->Edit()->text().isEmpty()
                                 ? QStringLiteral("No sound in this category")
                                 : QStringLiteral("No sound matches the find text"));
    const SoundButtonStates states = SoundButtonStatesFor(rows.size());
    btnPlay_->setEnabled(states.play || setup_.output->Playing());
    btnSave_->setEnabled(states.save);
    btnReplace_->setEnabled(states.replace);
    // Making a row current fires currentRowChanged, which fills the preview. It also keeps the
    // rule the commands rely on: a list with rows has a current one.
    if (!rows.empty()) {
        soundList_->setCurrentRow(selected);
    }
    UpdateRevertButton();
}

TSound* SoundManager::SelectedSound() {
    const QListWidgetItem* item = soundList_->currentItem();
    if (!item) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
    // Points into the resource set itself, not to a copy; at() throws when a row's index lies
    // outside the list.
    return &setup_.resources->SoundList.at(index);
}

std::optional<std::size_t> SoundManager::SelectedIndex() const {
    const QListWidgetItem* item = soundList_->currentItem();
    if (!item) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
}

void SoundManager::UpdateRevertButton() {
    const std::optional<std::size_t> sound = SelectedIndex();
    btnRevert_->setEnabled(sound && history_->CanRevertSound(*setup_.resources, *sound));
}

bool SoundManager::RunCommand(const std::function<void()>& command) {
    const bool ranThrough = RunCommandGuarded(*setup_.dialogs, command);
    // Reached after a failed command too, so the keyboard works on the list again whether a
    // dialog, a button or an error box had the focus.
    soundList_->setFocus();
    return ranThrough;
}

void SoundManager::BtnPlayClick() {
    if (setup_.output->Playing()) {
        StopSound();
        return;
    }
    PlaySelected();
}

void SoundManager::PlaySelected() {
    if (soundList_->count() < 1) {
        return;
    }
    RunCommand([this] {
        // Not null here: the list has rows, and FillList makes one of them current.
        const TSound& sound = *SelectedSound();
        if (RefusedConversion(sound)) {
            return;
        }
        // The cursor covers building the image and starting the sound, not the time it is heard:
        // the output returns once playback has started.
        const ScopedCursor audio(AudioCursor());
        const std::vector<std::uint8_t> image =
            BuildSoundWAV(setup_.resources->PigFile(), setup_.resources->DataAreaStart, sound);
        PlaySound(*setup_.output, *setup_.dialogs, image);
    });
    // Read from the output, not from how the command went. A refused sound leaves one that was
    // playing untouched, and starting anew first ends the old sound, whose ended handler has
    // already put the button back to Play.
    ShowPlayState();
}

void SoundManager::StopSound() {
    setup_.output->Stop();
    ShowPlayState();
}

bool SoundManager::Playing() const {
    return setup_.output->Playing();
}

void SoundManager::ShowPlayState() {
    const bool playing = setup_.output->Playing();
    btnPlay_->setText(playing ? QStringLiteral("&Stop") : QStringLiteral("&Play"));
    stopShortcut_->setEnabled(playing);
    // Stop stays at hand while the sound plays, even over an empty list.
    if (playing) {
        btnPlay_->setEnabled(true);
    } else {
        // The same rule as in FillList: if the list became empty while the sound played, the
        // button is disabled when the sound ends.
        btnPlay_->setEnabled(
            SoundButtonStatesFor(static_cast<std::size_t>(soundList_->count())).play);
    }
}

void SoundManager::SoundListDblClick() {
    PlaySelected();
}

void SoundManager::BtnSaveClick() {
    if (soundList_->count() < 1) {
        return;
    }
    RunCommand([this] {
        const TSound& sound = *SelectedSound();
        if (RefusedConversion(sound)) {
            return;
        }
        const std::optional<std::string> path = setup_.dialogs->RunFileDialog(SaveWAVDlg(sound));
        if (!path) {
            return;
        }
        SaveSoundWAV(*path, setup_.resources->PigFile(), setup_.resources->DataAreaStart, sound);
        // Not reached when writing throws; RunCommand then shows the error instead.
        emit StatusText(QStringLiteral("Exported ") + QString::fromStdString(*path));
    });
}

bool SoundManager::RefusedConversion(const TSound& sound) {
    const std::optional<std::string> refusal = ConversionRefusal(sound);
    if (refusal) {
        setup_.dialogs->MessageDlg({*refusal, MsgType::Information, {MsgButton::OK}, 0});
    }
    return refusal.has_value();
}

void SoundManager::BtnReplaceClick() {
    if (soundList_->count() < 1) {
        return;
    }
    std::optional<std::string> path;
    // The choice of the file is a command of its own, since ReplaceRowFrom guards itself for
    // dropped files. The path stays empty when the dialog is cancelled or fails.
    RunCommand([&] { path = setup_.dialogs->RunFileDialog(ReplaceSoundDialog()); });
    if (path) {
        ReplaceRowFrom(soundList_->currentRow(), *path);
    }
}

void SoundManager::ReplaceRowFrom(int row, const std::string& path) {
    if (row < 0 || row >= soundList_->count()) {
        return;
    }
    // The command below takes its sound from the current row, so the target row has to become
    // current first; the preview follows it.
    if (row != soundList_->currentRow()) {
        soundList_->setCurrentRow(row);
    }
    RunCommand([&] {
        const std::size_t sound = *SelectedIndex();
        // Handed to ReplaceSoundFromPath so that the hourglass lasts for the work it runs through
        // this, not for the whole command.
        const auto busy = [](const std::function<void()>& work) {
            const ScopedHourglass hourglass;
            work();
        };
        if (!ReplaceSoundFromPath(*setup_.dialogs, *history_.operator->(), *setup_.resources, sound,
                                  path, busy)) {
            return;
        }
        // The text is rewritten without sorting or filtering again, so the row stays put even if
        // its new contents would belong elsewhere.
        soundList_->item(row)->setText(
            TextOf(SoundListRowText(*descriptions_, setup_.resources->SoundList[sound],
                                    static_cast<std::size_t>(ItemIndex()))));
        soundList_->setCurrentRow(row);
        // The row was current already, so currentRowChanged does not fire; the button and the
        // preview are refreshed by hand.
        UpdateRevertButton();
        ShowSelectedSound();
        emit HistoryChanged();
    });
}

void SoundManager::BtnRevertClick() {
    const std::optional<std::size_t> sound = SelectedIndex();
    // An empty list gives no index and the history is not asked; a false answer leaves the row,
    // the preview and the title alone.
    if (sound && history_->RevertSound(*setup_.resources, *sound)) {
        soundList_->currentItem()->setText(
            TextOf(SoundListRowText(*descriptions_, setup_.resources->SoundList[*sound],
                                    static_cast<std::size_t>(ItemIndex()))));
        ShowSelectedSound();
        emit HistoryChanged();
    }
    UpdateRevertButton();
    soundList_->setFocus();
}

void SoundManager::ShowChangedSounds() {
    // The rows keep their places, as after a replacement; only their texts change.
    for (int i = 0; i < soundList_->count(); ++i) {
        QListWidgetItem* item = soundList_->item(i);
        const auto index = static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
        // Only listed sounds need this; the others get their text from SoundList when a later fill
        // lists them.
        item->setText(TextOf(SoundListRowText(*descriptions_, setup_.resources->SoundList.at(index),
                                              static_cast<std::size_t>(ItemIndex()))));
    }
    UpdateRevertButton();
    ShowSelectedSound();
}

} // namespace quorvel
