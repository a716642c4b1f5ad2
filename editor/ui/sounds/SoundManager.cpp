// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/sounds/SoundManager.h"

#include "common/ImportFile.h"
#include "common/TextRoutines.h"
#include "editor/core/sounds/SoundList.h"
#include "editor/core/sounds/SoundRecord.h"
#include "editor/core/sounds/SoundRow.h"
#include "editor/ui/Artwork.h"
#include "editor/ui/FilterField.h"
#include "editor/ui/HelpWindow.h"
#include "editor/ui/Hourglass.h"
#include "editor/ui/TabbedListBox.h"
#include "formats/wav/SoundImport.h"
#include "formats/wav/SoundWav.h"
#include "formats/wav/WavCheck.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>
#include <optional>

namespace quorvel {

namespace {

constexpr const char* SoundFilter = "Sound (*.wav)|*.wav";
// The files the sound conversion reads: WAV, AIFF, FLAC and Ogg Vorbis.
constexpr const char* OpenSoundFilter =
    "Sound files (*.wav;*.aif;*.aiff;*.flac;*.ogg)|*.wav;*.aif;*.aiff;*.flac;*.ogg|Sound "
    "(*.wav)|*.wav";

// The design's places and sizes in pixels.
constexpr int Margin = 8;
constexpr int GroupWidth = 113;
constexpr int GroupHeight = 121;
constexpr int GroupToButtons = 15; // below the group to Play
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 7;      // between Play, Save... and Replace...
constexpr int DoneGap = 15;       // between Replace... and Done
constexpr int ListGap = 15;       // between the group and the list
constexpr int FilterToTitles = 4; // below the find field to the column titles
constexpr int TitlesTop = 3;
constexpr int ListTop = 18;
constexpr int ListWidth = 393;
constexpr int ListHeight = 263;
constexpr int ClientHeight = 289;

// The cursor of the application for the life of a command, restored on every path.
class ScopedCursor {
public:
    explicit ScopedCursor(const QCursor& cursor) { QApplication::setOverrideCursor(cursor); }
    ~ScopedCursor() { QApplication::restoreOverrideCursor(); }
    ScopedCursor(const ScopedCursor&) = delete;
    ScopedCursor& operator=(const ScopedCursor&) = delete;
};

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

FileDialogRequest OpenWAVDlg() {
    FileDialogRequest r;
    r.kind = FileDialogKind::Open;
    r.title = "Replace sound with:";
    r.filter = OpenSoundFilter;
    r.pathMustExist = true;
    r.fileMustExist = true;
    r.folder = DialogFolder::SoundImport;
    return r;
}

} // namespace

SoundManager::SoundManager(const SoundManagerSetup& setup, QWidget* parent)
    : QDialog(parent), setup_(setup), history_(setup.history), descriptions_(setup) {
    SetUpManagerWindow(*this, QStringLiteral("soundManager"), QStringLiteral("Sound Manager"),
                       HelpSoundManager);
    BuildControls();
    PlaceControls();
    ShowFirstCategory();
}

void SoundManager::BuildControls() {
    grpShowButtons_ = new QButtonGroup(this);
    grpShow_ = MakeShowGroup(this, SoundCategoryCaptions, static_cast<int>(SoundCategoryAll),
                             grpShowButtons_);
    connect(grpShowButtons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) {
            GrpShowClick();
        }
    });

    btnPlay_ = MakeButton(this, "BtnPlay", "&Play");
    btnPlay_->setDefault(true);
    connect(btnPlay_, &QPushButton::clicked, this, &SoundManager::BtnPlayClick);
    btnSave_ = MakeButton(this, "BtnSave", "&Save...");
    connect(btnSave_, &QPushButton::clicked, this, &SoundManager::BtnSaveClick);
    btnReplace_ = MakeButton(this, "BtnReplace", "&Replace...");
    connect(btnReplace_, &QPushButton::clicked, this, &SoundManager::BtnReplaceClick);
    // Every letter of "Revert" is another control's mnemonic here.
    btnRevert_ = MakeButton(this, "btnRevert", "Revert");
    btnRevert_->setToolTip(QStringLiteral("Put the sound back as the loaded file has it"));
    connect(btnRevert_, &QPushButton::clicked, this, &SoundManager::BtnRevertClick);
    auto* undoKey = new QShortcut(QKeySequence::Undo, this);
    undoKey->setObjectName(QStringLiteral("undoKey"));
    connect(undoKey, &QShortcut::activated, this, &SoundManager::UndoKey);
    btnOk_ = MakeButton(this, "BtnOk", "&Done");
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);

    columnTitles_ = MakeColumnTitles(this, SoundListColumnTitles);
    soundList_ = new TabbedListBox(this);
    soundList_->setObjectName(QStringLiteral("soundList"));
    soundList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    soundList_->SetTabStops({SoundListTabStops.begin(), SoundListTabStops.end()});
    connect(soundList_, &QListWidget::currentRowChanged, this, [this] { UpdateRevertButton(); });
    connect(soundList_, &QListWidget::itemDoubleClicked, this, &SoundManager::SoundListDblClick);

    filter_ = new FilterField(this);
    filter_->SetList(soundList_);
    QWidget::setTabOrder(btnOk_, filter_->Edit());
    QWidget::setTabOrder(filter_->Edit(), soundList_);
    connect(filter_, &FilterField::Changed, this, &SoundManager::FilterChanged);
}

void SoundManager::PlaceControls() {
    // Each place and size is the least the control gets: a larger font makes the controls grow
    // and the ones below or beside them move on.
    const int groupWidth = std::max(GroupWidth, grpShow_->sizeHint().width());
    const int groupHeight = std::max(GroupHeight, grpShow_->sizeHint().height());
    grpShow_->setGeometry(Margin, Margin, groupWidth, groupHeight);

    const int buttonHeight = std::max(ButtonHeight, btnPlay_->sizeHint().height());
    int top = Margin + groupHeight + GroupToButtons;
    for (QPushButton* button : {btnPlay_, btnSave_, btnReplace_, btnRevert_, btnOk_}) {
        if (button == btnOk_) {
            top += DoneGap - ButtonGap;
        }
        button->setGeometry(Margin, top, groupWidth, buttonHeight);
        top += buttonHeight + ButtonGap;
    }
    const int buttonsBottom = top - ButtonGap;

    // The list is wide enough for its last column's title behind the last stop.
    const int listLeft = Margin + groupWidth + ListGap;
    const std::vector<int> stops = soundList_->TabStopPixels();
    QLabel* lastTitle = columnTitles_.back();
    const int listWidth = std::max(
        ListWidth, soundList_->TextLeft() * 2 + stops.back() + lastTitle->sizeHint().width() +
                       soundList_->verticalScrollBar()->sizeHint().width());
    // The find field stands above the titles, as wide as the list.
    const int filterHeight = filter_->sizeHint().height();
    filter_->setGeometry(listLeft, Margin, listWidth, filterHeight);
    const int titlesTop = std::max(TitlesTop, Margin + filterHeight + FilterToTitles);
    int titleHeight = 0;
    for (std::size_t i = 0; i < columnTitles_.size(); ++i) {
        QLabel* title = columnTitles_[i];
        const int column = i == 0 ? 0 : stops[i - 1];
        title->move(listLeft + soundList_->TextLeft() + column, titlesTop);
        title->resize(title->sizeHint());
        titleHeight = std::max(titleHeight, title->height());
    }
    const int listTop = std::max(ListTop, titlesTop + titleHeight);
    const int clientHeight =
        std::max({ClientHeight, buttonsBottom + Margin * 2, listTop + ListHeight + Margin});
    soundList_->setGeometry(listLeft, listTop, listWidth, clientHeight - listTop - Margin);
    setFixedSize(listLeft + listWidth + Margin, clientHeight);

    CentreOnScreen(*this);
}

void SoundManager::ShowFirstCategory() {
    SetItemIndex(0);
    GrpShowClick();
}

int SoundManager::ItemIndex() const {
    return grpShowButtons_->checkedId();
}

void SoundManager::SetItemIndex(int index) {
    const QSignalBlocker quiet(grpShowButtons_);
    grpShowButtons_->button(index)->setChecked(true);
}

void SoundManager::GrpShowClick() {
    FillList(std::nullopt);
    if (soundList_->count() > 0) {
        soundList_->setFocus();
    }
}

void SoundManager::FilterChanged() {
    const QListWidgetItem* item = soundList_->currentItem();
    FillList(item ? std::optional<std::size_t>(item->data(Qt::UserRole).toULongLong())
                  : std::nullopt);
}

void SoundManager::FillList(std::optional<std::size_t> keep) {
    soundList_->clear();
    const std::vector<SoundListRow> rows =
        SoundRowsOf(setup_.resources->SoundList, *descriptions_,
                    static_cast<std::size_t>(ItemIndex()), filter_->Filter());
    int selected = 0;
    for (const SoundListRow& row : rows) {
        if (keep && row.sound == *keep) {
            selected = soundList_->count();
        }
        auto* item = new QListWidgetItem(TextOf(row.text));
        item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(row.sound));
        soundList_->addItem(item);
    }
    const SoundButtonStates states = SoundButtonStatesFor(rows.size());
    btnPlay_->setEnabled(states.play);
    btnSave_->setEnabled(states.save);
    btnReplace_->setEnabled(states.replace);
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
    soundList_->setFocus();
    return ranThrough;
}

void SoundManager::BtnPlayClick() {
    if (soundList_->count() < 1) {
        return;
    }
    RunCommand([this] {
        const TSound& sound = *SelectedSound();
        if (RefusedConversion(sound)) {
            return;
        }
        const ScopedCursor audio(AudioCursor());
        const std::vector<std::uint8_t> image =
            BuildSoundWAV(setup_.resources->PigFile(), setup_.resources->DataAreaStart, sound);
        setup_.output->Play(image);
    });
}

void SoundManager::SoundListDblClick() {
    BtnPlayClick();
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
    });
}

bool SoundManager::RefusedConversion(const TSound& sound) {
    const std::optional<std::string> refusal = ConversionRefusal(sound);
    if (refusal) {
        setup_.dialogs->MessageDlg({*refusal, MsgType::Information, {MsgButton::OK}, 0});
    }
    return refusal.has_value();
}

void SoundManager::ShowWaveMessage(const InputFault& fault) {
    if (!fault.Silent()) {
        setup_.dialogs->MessageDlg(
            {fault.Text, MsgType::Information, {MsgButton::OK, MsgButton::Help}, HelpWavFormat});
    }
}

void SoundManager::BtnReplaceClick() {
    if (soundList_->count() < 1) {
        return;
    }
    RunCommand([this] {
        const int row = soundList_->currentRow();
        TSound& sound = *SelectedSound();
        const std::optional<std::string> path = setup_.dialogs->RunFileDialog(OpenWAVDlg());
        if (!path) {
            return;
        }
        const std::vector<std::uint8_t> file = ReadImportFile(*path);
        if (const Checked wave = IsPCMWave(file); !wave) {
            ShowWaveMessage(*wave.Fault());
            return;
        }
        // A fault of the conversion is shown once the hourglass is gone.
        Parsed<std::vector<std::uint8_t>> samples = [&file, &sound] {
            const ScopedHourglass hourglass;
            return ConvertSoundFile(file, sound.Rate);
        }();
        if (const InputFault* fault = samples.Fault()) {
            ShowWaveMessage(*fault);
            return;
        }
        history_->ReplaceSound(*setup_.resources, *SelectedIndex(), std::move(*samples));
        soundList_->item(row)->setText(TextOf(SoundRowText(*descriptions_, sound)));
        soundList_->setCurrentRow(row);
        UpdateRevertButton();
    });
}

void SoundManager::BtnRevertClick() {
    const std::optional<std::size_t> sound = SelectedIndex();
    if (sound && history_->RevertSound(*setup_.resources, *sound)) {
        soundList_->currentItem()->setText(
            TextOf(SoundRowText(*descriptions_, setup_.resources->SoundList[*sound])));
    }
    UpdateRevertButton();
    soundList_->setFocus();
}

void SoundManager::UndoKey() {
    if (!history_->UndoChangesSounds() || history_->UndoChangesTextures()) {
        QApplication::beep();
        return;
    }
    history_->Undo(*setup_.resources);
    // The rows keep their places, as after a replacement; only their texts change.
    for (int i = 0; i < soundList_->count(); ++i) {
        QListWidgetItem* item = soundList_->item(i);
        const auto index = static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
        item->setText(TextOf(SoundRowText(*descriptions_, setup_.resources->SoundList.at(index))));
    }
    UpdateRevertButton();
    soundList_->setFocus();
}

} // namespace quorvel
