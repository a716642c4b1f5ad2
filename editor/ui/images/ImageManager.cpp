// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/images/ImageManager.h"

#include "common/TextRoutines.h"
#include "editor/core/BodyCheck.h"
#include "editor/core/images/BitmapDialogs.h"
#include "editor/core/images/MessageHooks.h"
#include "editor/core/images/PictureArea.h"
#include "editor/core/images/ReplacementPicture.h"
#include "editor/core/images/TextureRecord.h"
#include "editor/ui/FilterField.h"
#include "editor/ui/HelpWindow.h"
#include "editor/ui/Hourglass.h"
#include "editor/ui/TabbedListBox.h"
#include "editor/ui/images/FormScale.h"
#include "editor/ui/images/ImportDialog.h"
#include "editor/ui/images/QtPictures.h"
#include "editor/ui/images/ZoomedPicture.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace quorvel {

namespace {

constexpr int ClientWidth = 577;
constexpr int ClientHeight = 409;
constexpr int FrameIntervalMs = 100;
constexpr int TitlesTop = 216;
constexpr int ListTop = 231;

const char* const CategoryCaptions[TextureCategoryCount] = {
    "&Items",       "&Weapons/Ammo",   "&Cockpit info", "&Floors/Ceilings",
    "W&alls/Doors", "Ro&bot textures", "&Effects",      "O&ther",
};

const char* const ColumnTitles[] = {"Description", "Size", "Name", "Transp",
                                    "S-Thru",      "Anim", "Rep"};

// Which rows a list holds: a row's text follows from its texture and kind.
using ListedRow = std::pair<std::size_t, bool>;

std::vector<ListedRow> ListedRows(const std::vector<TextureRow>& rows) {
    std::vector<ListedRow> listed;
    listed.reserve(rows.size());
    for (const TextureRow& row : rows) {
        listed.emplace_back(row.Texture, row.FrameRow);
    }
    return listed;
}

} // namespace

ImageManager::ImageManager(const ImageManagerSetup& setup, QWidget* parent)
    : QDialog(parent), setup_(setup), history_(setup.history), descriptions_(setup),
      animateOn_(setup.animateOn), zoom_(ValidZoom(setup.zoom)),
      browser_(setup.resources->TextureList, *descriptions_) {
    SetUpManagerWindow(*this, QStringLiteral("imageManager"), QStringLiteral("Image Manager"),
                       HelpImageManager);
    BuildControls();
    PlaceControls();
    ShowFirstCategory();
}

ImageManager::~ImageManager() {
    // The timer stops before the frames it shows go.
    frameTimer_->stop();
    ClearPicture();
    shownFrames_.clear();
}

void ImageManager::BuildControls() {
    grpShowButtons_ = new QButtonGroup(this);
    grpShow_ = MakeShowGroup(this, CategoryCaptions, TextureCategoryAll, grpShowButtons_);
    connect(grpShowButtons_, &QButtonGroup::idClicked, this, [this] { GrpShowClick(); });

    chkAnimate_ = new QCheckBox(QStringLiteral("A&nimate"), this);
    chkAnimate_->setObjectName(QStringLiteral("chkAnimate"));
    connect(chkAnimate_, &QCheckBox::clicked, this, &ImageManager::ChkAnimateClick);

    btnSave_ = MakeButton(this, "BtnSave", "&Save...");
    connect(btnSave_, &QPushButton::clicked, this, &ImageManager::BtnSaveClick);
    btnReplace_ = MakeButton(this, "BtnReplace", "&Replace...");
    connect(btnReplace_, &QPushButton::clicked, this, &ImageManager::BtnReplaceClick);
    btnRevert_ = MakeButton(this, "btnRevert", "Re&vert");
    btnRevert_->setToolTip(QStringLiteral("Put the bitmap back as the loaded file has it"));
    connect(btnRevert_, &QPushButton::clicked, this, &ImageManager::BtnRevertClick);
    auto* undoKey = new QShortcut(QKeySequence::Undo, this);
    undoKey->setObjectName(QStringLiteral("undoKey"));
    connect(undoKey, &QShortcut::activated, this, &ImageManager::UndoKey);
    btnOk_ = MakeButton(this, "BtnOk", "&Done");
    btnOk_->setDefault(true);
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);

    pictureArea_ = new QFrame(this);
    pictureArea_->setObjectName(QStringLiteral("pictureArea"));
    pictureArea_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pictureArea_->setLineWidth(1);
    // The picture keeps its pixels whatever the font: only the area's place follows it.
    pictureArea_->resize(324, 204);
    auto* pictureFrame = new QFrame(pictureArea_);
    pictureFrame->setObjectName(QStringLiteral("pictureFrame"));
    pictureFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    pictureFrame->setLineWidth(1);
    pictureFrame->setGeometry(1, 1, 322, 202);
    picture_ = new ZoomedPicture;
    picture_->SetZoom(zoom_);
    MakePictureScrollArea(picture_, pictureFrame)
        ->setGeometry(1, 1, PictureAreaWidth, PictureAreaHeight);

    lblZoom_ = new QLabel(QStringLiteral("&Zoom:"), this);
    lblZoom_->setObjectName(QStringLiteral("lblZoom"));
    cbZoom_ = new QComboBox(this);
    cbZoom_->setObjectName(QStringLiteral("cbZoom"));
    for (std::int32_t zoom = MinZoom; zoom <= MaxZoom; ++zoom) {
        cbZoom_->addItem(QString::number(zoom) + QChar(0x00D7), zoom);
    }
    cbZoom_->setCurrentIndex(zoom_ - MinZoom);
    lblZoom_->setBuddy(cbZoom_);
    connect(cbZoom_, &QComboBox::currentIndexChanged, this, &ImageManager::CbZoomChange);

    lblPixel_ = new QLabel(this);
    lblPixel_->setObjectName(QStringLiteral("lblPixel"));
    lblPixel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPixel_->setWordWrap(true); // a damaged row's text, below; the read-out breaks its own lines
    connect(picture_, &ZoomedPicture::PixelTextChanged, lblPixel_, &QLabel::setText);

    lblScaled_ = new QLabel(QStringLiteral("Shown scaled\nto fit"), this);
    lblScaled_->setObjectName(QStringLiteral("lblScaled"));
    lblScaled_->setAlignment(Qt::AlignCenter);
    lblScaled_->hide();

    btnExpand_ = MakeButton(this, "btnExpand", "Sh&ow frames");
    connect(btnExpand_, &QPushButton::clicked, this, &ImageManager::BtnExpandClick);
    btnContract_ = MakeButton(this, "btnContract", "&Hide frames");
    connect(btnContract_, &QPushButton::clicked, this, &ImageManager::BtnContractClick);
    // Return belongs to Done, the default button, whichever button has the focus.
    for (QPushButton* button :
         {btnSave_, btnReplace_, btnRevert_, btnOk_, btnExpand_, btnContract_}) {
        button->setAutoDefault(false);
    }

    columnTitles_ = MakeColumnTitles(this, ColumnTitles);
    textureList_ = new TabbedListBox(this);
    textureList_->setObjectName(QStringLiteral("textureList"));
    textureList_->SetTabStops(TextureListTabStops);
    connect(textureList_, &QListWidget::currentRowChanged, this, [this] { TextureListClick(); });
    connect(textureList_, &QListWidget::itemClicked, this, [this] { TextureListClick(); });
    connect(textureList_, &QListWidget::itemDoubleClicked, this, [this] { TextureListDblClick(); });

    frameTimer_ = new QTimer(this);
    frameTimer_->setObjectName(QStringLiteral("FrameTimer"));
    frameTimer_->setInterval(FrameIntervalMs);
    connect(frameTimer_, &QTimer::timeout, this, &ImageManager::FrameTimerTimer);

    filter_ = new FilterField(this);
    filter_->SetList(textureList_);
    QWidget::setTabOrder(btnContract_, filter_->Edit());
    QWidget::setTabOrder(filter_->Edit(), textureList_);
    connect(filter_, &FilterField::Changed, this, &ImageManager::FilterChanged);
}

void ImageManager::PlaceControls() {
    // Laid out in the design's pixels, grown by the font's scale.
    const FormScale scale(font());
    grpShow_->layout()->setContentsMargins(scale(4), scale(2), scale(2), scale(4));
    grpShow_->setGeometry(scale(8, 8, 137, 161));
    // The eight items keep their full height whatever the font.
    grpShow_->resize(grpShow_->width(),
                     std::max(grpShow_->height(), grpShow_->sizeHint().height()));

    chkAnimate_->move(scale(160), scale(152));
    chkAnimate_->resize(std::max(scale(65), chkAnimate_->sizeHint().width()),
                        std::max(scale(17), chkAnimate_->sizeHint().height()));
    btnSave_->setGeometry(scale(152, 8, 89, 25));
    btnReplace_->setGeometry(scale(152, 36, 89, 25));
    btnRevert_->setGeometry(scale(152, 64, 89, 25));
    btnOk_->setGeometry(scale(152, 92, 89, 25));

    pictureArea_->move(scale(248), scale(8));
    const int zoomRight = PlaceZoomControls(scale);

    // In the free space between Done and Animate, two lines to fit the buttons' width.
    lblScaled_->setGeometry(btnOk_->x(), btnOk_->geometry().bottom() + 1 + scale(6),
                            std::max(btnOk_->width(), lblScaled_->sizeHint().width()),
                            lblScaled_->sizeHint().height());

    btnExpand_->setGeometry(scale(8, 182, 113, 25));
    btnContract_->setGeometry(scale(128, 182, 113, 25));
    PlaceFindControls(scale);

    setFixedSize(std::max(scale(ClientWidth), zoomRight + 1 + scale(8)),
                 scale(ClientHeight) + findRowShift_);
    PlaceColumnTitles(scale);
    CentreOnScreen(*this);
}

int ImageManager::PlaceZoomControls(const FormScale& scale) {
    const QRect pictureArea = pictureArea_->geometry();
    const int left = pictureArea.right() + 1 + scale(8);
    lblZoom_->move(left, pictureArea.top());
    lblZoom_->adjustSize();
    cbZoom_->move(left, lblZoom_->geometry().bottom() + 1 + scale(2));
    cbZoom_->resize(std::max(scale(57), cbZoom_->sizeHint().width()), cbZoom_->sizeHint().height());
    // Room for the longest read-out, so that the window keeps its size while the mouse moves.
    const QSize readout =
        lblPixel_->fontMetrics()
            .boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop,
                          QStringLiteral("x 0000, y 0000\nindex 255\nred 255\ngreen 255\n"
                                         "blue 255\nsee-through"))
            .size();
    const int readoutTop = cbZoom_->geometry().bottom() + 1 + scale(8);
    lblPixel_->setGeometry(left, readoutTop, readout.width(),
                           std::max(readout.height(), pictureArea.bottom() + 1 - readoutTop));
    return std::max(
        {lblZoom_->geometry().right(), cbZoom_->geometry().right(), lblPixel_->geometry().right()});
}

void ImageManager::PlaceFindControls(const FormScale& scale) {
    // The buttons below the group move down by as much as the "All" item lengthens it, the find
    // field comes below them, and the titles and the list below that, with the list's height and
    // every column as they were.
    const int allItemHeight = grpShowButtons_->button(TextureCategoryAll)->sizeHint().height();
    const int groupWithoutAll = std::max(scale(161), grpShow_->sizeHint().height() - allItemHeight);
    const int growth = std::max(0, grpShow_->height() - groupWithoutAll);
    for (QPushButton* button : {btnExpand_, btnContract_}) {
        button->move(button->x(), button->y() + growth);
    }
    const int top = btnExpand_->geometry().bottom() + 1 + scale(6);
    const int height = filter_->sizeHint().height();
    filter_->setGeometry(scale(8), top, scale(561), height);
    findRowShift_ = std::max(0, top + height + scale(5) - scale(TitlesTop));
}

void ImageManager::PlaceColumnTitles(const FormScale& scale) {
    // The titles stand over the columns wherever the list's font puts the tab stops; the list
    // starts below them.
    int titleHeight = 0;
    for (QLabel* label : columnTitles_) {
        label->adjustSize();
        titleHeight = std::max(titleHeight, label->height());
    }
    const int titlesTop = scale(TitlesTop) + findRowShift_;
    const int listTop = std::max(scale(ListTop) + findRowShift_, titlesTop + titleHeight);
    textureList_->setGeometry(scale(8), listTop, width() - 2 * scale(8),
                              scale(ClientHeight - 6) + findRowShift_ - listTop);
    filter_->resize(textureList_->width(), filter_->height());
    const std::vector<int> stops = textureList_->TabStopPixels();
    const int textLeft = textureList_->x() + textureList_->TextLeft();
    for (std::size_t i = 0; i < columnTitles_.size(); ++i) {
        const int left = i == 0 ? textureList_->x() : textLeft + stops.at(i - 1);
        columnTitles_[i]->move(left, titlesTop);
    }
}

void ImageManager::ShowFirstCategory() {
    frameTimer_->stop();
    shownFrames_.clear();
    chkAnimate_->setChecked(animateOn_);
    grpShowButtons_->button(0)->setChecked(true);
    GrpShowClick();
}

void ImageManager::FillList() {
    const QSignalBlocker blocker(textureList_);
    textureList_->clear();
    // All rows in one insertion: one by one, each is a change of the model the view takes in.
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(browser_.Rows().size()));
    for (const TextureRow& row : browser_.Rows()) {
        texts.append(QString::fromStdString(row.Text));
    }
    textureList_->addItems(texts);
}

void ImageManager::GrpShowClick() {
    {
        const ScopedHourglass hourglass;
        browser_.ShowCategory(grpShowButtons_->checkedId(), filter_->Filter());
        FillList();
    }
    if (textureList_->count() > 0) {
        {
            const QSignalBlocker blocker(textureList_);
            textureList_->setCurrentRow(0);
        }
        TextureListClick();
        textureList_->setFocus();
        return;
    }
    ApplyButtons({});
    frameTimer_->stop();
    shownFrames_.clear();
    ClearPicture();
}

void ImageManager::FilterChanged() {
    const std::vector<ListedRow> before = ListedRows(browser_.Rows());
    const TextureBrowser::Refiltered shown =
        browser_.Refilter(grpShowButtons_->checkedId(), filter_->Filter());
    // A word that every listed row holds leaves the list as it is: nothing to fill in and paint.
    if (ListedRows(browser_.Rows()) != before) {
        FillList();
    }
    if (shown.kept) {
        // The picture and its frame cycle go on; only the frame rows have gone.
        const QSignalBlocker blocker(textureList_);
        textureList_->setCurrentRow(shown.row);
        ApplyButtons(browser_.Buttons());
        return;
    }
    if (textureList_->count() == 0) {
        ApplyButtons({});
        frameTimer_->stop();
        shownFrames_.clear();
        ClearPicture();
        return;
    }
    {
        const QSignalBlocker blocker(textureList_);
        textureList_->setCurrentRow(std::max(shown.row, 0));
    }
    TextureListClick();
}

void ImageManager::TextureListClick() {
    if (!browser_.Select(textureList_->currentRow())) {
        return;
    }
    frameTimer_->stop();
    shownFrames_.clear();
    ClearPicture();
    // The buttons follow the new row before its frames are decoded: a fault in a body stops the
    // decoding at a message box, and that box must not stand over the previous row's buttons.
    ApplyButtons(browser_.Buttons());
    // A body the load found unreadable was said then: the read-out says it, not a box per row.
    lblPixel_->clear();
    lblPixel_->setToolTip({});
    if (const auto unreadable = UnreadableFramesText(*setup_.resources, browser_.Frames())) {
        lblPixel_->setText(QString::fromStdString(*unreadable));
        lblPixel_->setToolTip(lblPixel_->text()); // the whole path, where the label cuts it
        return;
    }
    const bool loaded = RunCommand([this] {
        const ScopedHourglass hourglass;
        std::vector<ShownFrame> frames;
        for (std::size_t texture : browser_.Frames()) {
            frames.push_back(ShownFrameOf(DecodeTexture(setup_.resources->TextureList[texture])));
        }
        shownFrames_ = std::move(frames);
    });
    if (!loaded) {
        // Nothing is shown; choosing the row again tries again.
        browser_.ForgetSelection();
        ApplyButtons({});
        return;
    }
    ShowFrame(0);
    frameTimer_->start();
}

void ImageManager::TextureListDblClick() {
    const RowChange change = browser_.ToggleFrames(textureList_->currentRow());
    if (change.kind == RowChange::Kind::None) {
        return;
    }
    const QSignalBlocker blocker(textureList_);
    if (change.kind == RowChange::Kind::Inserted) {
        for (int i = 0; i < change.count; ++i) {
            const TextureRow& row = browser_.Rows()[static_cast<std::size_t>(change.first + i)];
            textureList_->insertItem(change.first + i, QString::fromStdString(row.Text));
        }
    } else {
        for (int i = 0; i < change.count; ++i) {
            delete textureList_->takeItem(change.first);
        }
    }
    const TextureButtons buttons = browser_.Buttons();
    btnExpand_->setEnabled(buttons.Expand);
    btnContract_->setEnabled(buttons.Contract);
}

void ImageManager::BtnExpandClick() {
    TextureListDblClick();
    textureList_->setFocus();
}

void ImageManager::BtnContractClick() {
    TextureListDblClick();
    textureList_->setFocus();
}

void ImageManager::ChkAnimateClick() {
    animateOn_ = chkAnimate_->isChecked();
    if (setup_.setAnimateOn) {
        setup_.setAnimateOn(animateOn_);
    }
    textureList_->setFocus();
}

void ImageManager::CbZoomChange() {
    zoom_ = ValidZoom(cbZoom_->currentData().toInt());
    picture_->SetZoom(zoom_);
    ShowFrame(browser_.CurrentFrame());
    if (setup_.setZoom) {
        setup_.setZoom(zoom_);
    }
}

void ImageManager::FrameTimerTimer() {
    if (browser_.Tick(animateOn_)) {
        ShowFrame(browser_.CurrentFrame());
    }
}

void ImageManager::BtnSaveClick() {
    if (TTexture* texture = SelectedTexture()) {
        RunCommand([this, texture] {
            const auto path = setup_.dialogs->RunFileDialog(SaveBitmapDialog(*texture));
            if (path) {
                SaveTextureBMP(setup_.resources->PigFile(), setup_.resources->DataAreaStart,
                               WithBitmapExtension(*path), *texture, setup_.palette->Colors,
                               ShowMsgTo(*setup_.dialogs));
            }
        });
    }
    textureList_->setFocus();
}

void ImageManager::BtnReplaceClick() {
    TTexture* texture = SelectedTexture();
    if (!texture) {
        return;
    }
    if (texture->HighResolution()) {
        // The import dialog and the encoder make pictures of at most 320 x 200.
        setup_.dialogs->MessageDlg(
            {HighResolutionReplaceText(*texture), MsgType::Error, {MsgButton::OK}, 0});
        textureList_->setFocus();
        return;
    }
    const int row = textureList_->currentRow();
    RunCommand([&] {
        const auto path = setup_.dialogs->RunFileDialog(ReplaceBitmapDialog());
        if (!path) {
            return;
        }
        // The file is read and decoded once; the dialog fits and maps that picture.
        std::optional<RgbPicture> picture = ReadReplacementPicture(*setup_.dialogs, *path);
        if (!picture) {
            return;
        }
        ImportDialog dialog(std::move(*picture), *texture, *setup_.palette, *setup_.dialogs, this);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        history_->ReplaceTexture(*setup_.resources,
                                 browser_.Rows()[static_cast<std::size_t>(row)].Texture,
                                 *dialog.ImportedDIB());
        browser_.RefreshRow(row);
        textureList_->item(row)->setText(
            QString::fromStdString(browser_.Rows()[static_cast<std::size_t>(row)].Text));
        browser_.ForgetSelection();
        {
            const QSignalBlocker blocker(textureList_);
            textureList_->setCurrentRow(row);
        }
        TextureListClick();
    });
    textureList_->setFocus();
}

void ImageManager::BtnRevertClick() {
    if (browser_.LastIndex() >= 0 &&
        history_->RevertTextures(*setup_.resources, browser_.Frames())) {
        ShowChangedTextures();
    }
    textureList_->setFocus();
}

void ImageManager::UndoKey() {
    if (!history_->UndoChangesTextures() || history_->UndoChangesSounds()) {
        QApplication::beep();
        return;
    }
    history_->Undo(*setup_.resources);
    ShowChangedTextures();
    textureList_->setFocus();
}

void ImageManager::ShowChangedTextures() {
    for (int i = 0; i < textureList_->count(); ++i) {
        browser_.RefreshRow(i);
        textureList_->item(i)->setText(
            QString::fromStdString(browser_.Rows()[static_cast<std::size_t>(i)].Text));
    }
    const int row = textureList_->currentRow();
    if (row < 0) {
        return;
    }
    browser_.ForgetSelection();
    TextureListClick();
}

QPixmap ImageManager::ShownPicture() const {
    return picture_->FittedPicture();
}

ImageManager::ShownFrame ImageManager::ShownFrameOf(const Dib& dib) {
    const QImage image = DibToImage(dib);
    return {image, ShownPictureSize(image.width(), image.height()).Scaled};
}

void ImageManager::done(int result) {
    frameTimer_->stop();
    QDialog::done(result);
}

void ImageManager::ApplyButtons(const TextureButtons& buttons) {
    btnSave_->setEnabled(buttons.Save);
    btnReplace_->setEnabled(buttons.Replace);
    // The selected bitmap, or an animation with a replaced frame.
    const bool selected = buttons != TextureButtons{};
    btnRevert_->setEnabled(
        selected && std::any_of(browser_.Frames().begin(), browser_.Frames().end(),
                                [this](std::size_t texture) {
                                    return history_->CanRevertTexture(*setup_.resources, texture);
                                }));
    btnExpand_->setEnabled(buttons.Expand);
    btnContract_->setEnabled(buttons.Contract);
    chkAnimate_->setEnabled(buttons.Animate);
}

void ImageManager::ClearPicture() {
    picture_->ClearPicture();
    lblScaled_->hide();
}

void ImageManager::ShowFrame(std::size_t frame) {
    if (frame < shownFrames_.size()) {
        picture_->SetPicture(shownFrames_[frame].indexed);
        // Only 1x scales a picture down; zoomed, it is pixel for pixel.
        lblScaled_->setVisible(shownFrames_[frame].scaled && zoom_ == 1);
    }
}

bool ImageManager::RunCommand(const std::function<void()>& command) {
    return RunCommandGuarded(*setup_.dialogs, command);
}

Dib ImageManager::DecodeTexture(const TTexture& texture) {
    return BuildTextureDIB(setup_.resources->PigFile(), setup_.resources->DataAreaStart, texture,
                           setup_.palette->Colors, ShowMsgTo(*setup_.dialogs));
}

TTexture* ImageManager::SelectedTexture() {
    const int row = textureList_->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= browser_.Rows().size()) {
        return nullptr;
    }
    return &setup_.resources->TextureList[browser_.Rows()[static_cast<std::size_t>(row)].Texture];
}

} // namespace quorvel
