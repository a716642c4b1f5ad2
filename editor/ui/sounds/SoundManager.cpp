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
#include "formats/wav/SoundImport.h"
#include "formats/wav/SoundWav.h"
#include "formats/wav/WavCheck.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace quorvel {

namespace {

constexpr const char* SoundFilter = "Sound (*.wav)|*.wav";
// The files the sound conversion reads: WAV, AIFF, FLAC and Ogg Vorbis.
constexpr const char* OpenSoundFilter =
    "Sound files (*.wav;*.aif;*.aiff;*.flac;*.ogg)|*.wav;*.aif;*.aiff;*.flac;*.ogg|Sound "
    "(*.wav)|*.wav";
constexpr std::uint8_t MaxDialogFileName = 79;

// Places and sizes of the form in pixels; each is the least the control gets; a larger font makes
// the controls grow and the ones below or beside them move on.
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

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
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

SoundManager::SoundManager(const SoundManagerContext& context, QWidget* owner)
    : QDialog(owner), context_(context),
      ownHistory_(context.history ? nullptr : std::make_unique<ReplacementHistory>()),
      history_(context.history ? context.history : ownHistory_.get()) {
    setObjectName(QStringLiteral("soundManager"));
    setWindowTitle(QStringLiteral("Sound Manager"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    InstallHelpKey(this, HelpSoundManager);
    CreateControls();
    ShowFirstCategory();
}

void SoundManager::CreateControls() {
    grpShow_ = new QGroupBox(QStringLiteral("Show:"), this);
    grpShow_->setObjectName(QStringLiteral("grpShow"));
    showButtons_ = new QButtonGroup(this);
    auto* items = new QVBoxLayout(grpShow_);
    items->setSpacing(0);
    for (std::size_t i = 0; i < SoundCategoryCaptions.size(); ++i) {
        auto* item = new QRadioButton(QString::fromLatin1(SoundCategoryCaptions[i]), grpShow_);
        item->setObjectName(QStringLiteral("grpShowItem%1").arg(i));
        items->addWidget(item);
        showButtons_->addButton(item, static_cast<int>(i));
    }
    auto* allItem = new QRadioButton(QString::fromLatin1(AllCategoriesCaption), grpShow_);
    allItem->setObjectName(QStringLiteral("grpShowItem%1").arg(SoundCategoryAll));
    items->addWidget(allItem);
    showButtons_->addButton(allItem, static_cast<int>(SoundCategoryAll));

    btnPlay_ = MakeButton(this, "BtnPlay", "&Play");
    btnSave_ = MakeButton(this, "BtnSave", "&Save...");
    btnReplace_ = MakeButton(this, "BtnReplace", "&Replace...");
    // Every letter of "Revert" is another control's mnemonic here.
    btnRevert_ = MakeButton(this, "btnRevert", "Revert");
    btnRevert_->setToolTip(QStringLiteral("Put the sound back as the loaded file has it"));
    btnOk_ = MakeButton(this, "BtnOk", "&Done");
    btnPlay_->setDefault(true);

    for (const char* title : SoundListColumnTitles) {
        auto* label = new QLabel(QString::fromLatin1(title), this);
        label->setObjectName(QStringLiteral("title%1").arg(QString::fromLatin1(title)));
        columnTitles_.push_back(label);
    }
    soundList_ = new TabbedListBox(this);
    soundList_->setObjectName(QStringLiteral("soundList"));
    soundList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    filter_ = new FilterField(this);
    filter_->SetList(soundList_);
    QWidget::setTabOrder(btnOk_, filter_->Edit());
    QWidget::setTabOrder(filter_->Edit(), soundList_);
    connect(filter_, &FilterField::Changed, this, &SoundManager::FilterChanged);

    connect(showButtons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) {
            GrpShowClick();
        }
    });
    connect(btnPlay_, &QPushButton::clicked, this, &SoundManager::BtnPlayClick);
    connect(btnSave_, &QPushButton::clicked, this, &SoundManager::BtnSaveClick);
    connect(btnReplace_, &QPushButton::clicked, this, &SoundManager::BtnReplaceClick);
    connect(btnRevert_, &QPushButton::clicked, this, &SoundManager::BtnRevertClick);
    connect(soundList_, &QListWidget::currentRowChanged, this, [this] { UpdateRevertButton(); });
    auto* undoKey = new QShortcut(QKeySequence::Undo, this);
    undoKey->setObjectName(QStringLiteral("undoKey"));
    connect(undoKey, &QShortcut::activated, this, &SoundManager::UndoKey);
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
    connect(soundList_, &QListWidget::itemDoubleClicked, this, &SoundManager::SoundListDblClick);
}

void SoundManager::ShowFirstCategory() {
    soundList_->SetTabStops({SoundListTabStops.begin(), SoundListTabStops.end()});
    PlaceControls();
    SetItemIndex(0);
    GrpShowClick();
}

void SoundManager::PlaceControls() {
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

    if (const QScreen* screen = this->screen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

int SoundManager::ItemIndex() const {
    return showButtons_->checkedId();
}

void SoundManager::SetItemIndex(int index) {
    const QSignalBlocker quiet(showButtons_);
    showButtons_->button(index)->setChecked(true);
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
        SoundRowsOf(context_.resources.SoundList, context_.data,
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
    return &context_.resources.SoundList.at(index);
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
    btnRevert_->setEnabled(sound && history_->CanRevertSound(context_.resources, *sound));
}

void SoundManager::RunCommand(const std::function<void()>& command) {
    RunCommandGuarded(context_.dialogs, command);
    soundList_->setFocus();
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
            BuildSoundWAV(context_.resFile, context_.resources.DataAreaStart, sound);
        context_.output.Play(image);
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
        const std::optional<std::string> path = context_.dialogs.RunFileDialog(SaveWAVDlg(sound));
        if (!path) {
            return;
        }
        const std::vector<std::uint8_t> image =
            BuildSoundWAV(context_.resFile, context_.resources.DataAreaStart, sound);
        SaveSoundWAV(*path, image);
    });
}

bool SoundManager::RefusedConversion(const TSound& sound) {
    const std::optional<std::string> refusal = ConversionRefusal(sound);
    if (refusal) {
        context_.dialogs.MessageDlg({*refusal, MsgType::Information, {MsgButton::OK}, 0});
    }
    return refusal.has_value();
}

void SoundManager::ShowWaveMessage(const std::string& text) {
    context_.dialogs.MessageDlg(
        {text, MsgType::Information, {MsgButton::OK, MsgButton::Help}, HelpWavFormat});
}

void SoundManager::BtnReplaceClick() {
    if (soundList_->count() < 1) {
        return;
    }
    RunCommand([this] {
        const int row = soundList_->currentRow();
        TSound& sound = *SelectedSound();
        const std::optional<std::string> path = context_.dialogs.RunFileDialog(OpenWAVDlg());
        const WaveMessageHook report = [this](const std::string& text) { ShowWaveMessage(text); };
        if (!path) {
            return;
        }
        const std::vector<std::uint8_t> file = ReadImportFile(*path);
        if (!IsPCMWave(file, report)) {
            return;
        }
        // A message of the conversion waits until the hourglass is gone.
        std::optional<std::string> message;
        std::optional<std::vector<std::uint8_t>> samples;
        {
            const ScopedHourglass hourglass;
            samples = ConvertSoundFile(file, [&](const std::string& text) { message = text; });
        }
        if (!samples) {
            if (message) {
                ShowWaveMessage(*message);
            }
            return;
        }
        history_->ReplaceSound(context_.resources, *SelectedIndex(), std::move(*samples));
        soundList_->item(row)->setText(TextOf(SoundRowText(context_.data, sound)));
        soundList_->setCurrentRow(row);
        UpdateRevertButton();
    });
}

void SoundManager::BtnRevertClick() {
    const std::optional<std::size_t> sound = SelectedIndex();
    if (sound && history_->RevertSound(context_.resources, *sound)) {
        soundList_->currentItem()->setText(
            TextOf(SoundRowText(context_.data, context_.resources.SoundList[*sound])));
    }
    UpdateRevertButton();
    soundList_->setFocus();
}

void SoundManager::UndoKey() {
    if (!history_->UndoChangesSounds() || history_->UndoChangesTextures()) {
        QApplication::beep();
        return;
    }
    history_->Undo(context_.resources);
    // The rows keep their places, as after a replacement; only their texts change.
    for (int i = 0; i < soundList_->count(); ++i) {
        QListWidgetItem* item = soundList_->item(i);
        const auto index = static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
        item->setText(TextOf(SoundRowText(context_.data, context_.resources.SoundList.at(index))));
    }
    UpdateRevertButton();
    soundList_->setFocus();
}

} // namespace quorvel
