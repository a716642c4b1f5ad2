// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/images/ImageManager.h"

#include "common/TextRoutines.h"
#include "editor/core/BodyCheck.h"
#include "editor/core/images/BitmapDialogs.h"
#include "editor/core/images/MessageHooks.h"
#include "editor/core/images/PictureArea.h"
#include "editor/core/images/ReplacementPicture.h"
#include "editor/core/images/TextureRecord.h"
#include "editor/ui/DragFiles.h"
#include "editor/ui/EntryExport.h"
#include "editor/ui/FilterField.h"
#include "editor/ui/HelpWindow.h"
#include "editor/ui/Hourglass.h"
#include "editor/ui/RowSelection.h"
#include "editor/ui/TabbedListBox.h"
#include "editor/ui/grid/ThumbnailGrid.h"
#include "editor/ui/images/ImportDialog.h"
#include "editor/ui/images/QtPictures.h"
#include "editor/ui/images/ZoomedPicture.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <utility>

namespace quorvel {

namespace {

// Keeps a list of bitmaps, a grid of the same rows and a preview of the current row in step, with
// browser_ holding the rows by which list items and grid cells are numbered. A new category, find
// text or sort goes to the browser first, then FillList rewrites list and grid, and
// TextureListClick decodes the row's frames into shownFrames_ for the timer to cycle. After a
// refill the current row is set with the list's signals blocked, so TextureListClick is called by
// hand when the picture must change. Selections pass between list and grid under syncing_, which
// stops the echo. Replacing and reverting go through history_, and the texts, cells and picture
// are then built anew.
constexpr int FrameIntervalMs = 100;

// If TextureCategoryCount grows, a caption has to be added here: the entries left out would be
// null pointers, and the constructor passes each one to CaptionWithoutMnemonic.
const char* const CategoryCaptions[TextureCategoryCount] = {
    "&Items",       "&Weapons/Ammo",   "&Cockpit info", "&Floors/Ceilings",
    "W&alls/Doors", "Ro&bot textures", "&Effects",      "O&ther",
};

// One a column of TextureColumn; the Category title shows in "All" only.
const char* const ColumnTitles[] = {"Description", "Size", "Name", "Transp",
                                    "S-Thru",      "Anim", "Rep",  "Category"};

// Which rows a list holds: a row's text follows from its texture and kind.
using ListedRow = std::pair<std::size_t, bool>;

// FilterChanged compares two of these lists, taken before and after a refilter, to find out
// whether the list has to be filled again. Order counts in the comparison, so a new sort is
// noticed as well as a row that comes or goes.
std::vector<ListedRow> ListedRows(const std::vector<TextureRow>& rows) {
    std::vector<ListedRow> listed;
    listed.reserve(rows.size());
    for (const TextureRow& row : rows) {
        listed.emplace_back(row.Texture, row.FrameRow);
    }
    return listed;
}

} // namespace

// setup.resources must not be null, as its texture list is bound here. browser_ is given
// *descriptions_, so the class has to declare descriptions_ before it: members are initialised in
// the order of their declaration. ShowFirstCategory comes last because it uses the buttons, the
// list and the timer that BuildControls makes.
ImageManager::ImageManager(const ImageManagerSetup& setup, QWidget* parent)
    : QWidget(parent), setup_(setup), history_(setup.history), descriptions_(setup),
      animateOn_(setup.animateOn), zoom_(ValidZoom(setup.zoom)),
      browser_(setup.resources->TextureList, *descriptions_) {
    setObjectName(QStringLiteral("imageManager"));
    std::vector<std::string> categoryNames;
    for (const char* caption : CategoryCaptions) {
        categoryNames.push_back(CaptionWithoutMnemonic(caption));
    }
    browser_.SetCategoryNames(std::move(categoryNames));
    BuildControls();
    ShowFirstCategory();
}

ImageManager::~ImageManager() {
    // The timer stops before the frames it shows go.
    frameTimer_->stop();
    ClearPicture();
    shownFrames_.clear();
}

std::span<const char* const> ImageManager::CategoryCaptionList() {
    return CategoryCaptions;
}

void ImageManager::BuildControls() {
    // The categories are the workspace's side panel; the group keeps the choice.
    grpShowButtons_ = new QButtonGroup(this);
    grpShow_ = MakeShowGroup(this, CategoryCaptions, TextureCategoryAll, grpShowButtons_);
    grpShow_->hide();
    // idClicked comes from a click and not from setChecked, so ShowFirstCategory and ShowCategory
    // call GrpShowClick themselves after checking a button.
    connect(grpShowButtons_, &QButtonGroup::idClicked, this, [this] { GrpShowClick(); });

    auto* listSide = new QWidget(this);
    listSide->setObjectName(QStringLiteral("listSide"));
    chkAnimate_ = new QCheckBox(QStringLiteral("A&nimate"), listSide);
    chkAnimate_->setObjectName(QStringLiteral("chkAnimate"));
    connect(chkAnimate_, &QCheckBox::clicked, this, &ImageManager::ChkAnimateClick);

    btnSave_ = MakeButton(listSide, "BtnSave", "&Save...");
    connect(btnSave_, &QPushButton::clicked, this, &ImageManager::ExportSelected);
    btnReplace_ = MakeButton(listSide, "BtnReplace", "&Replace...");
    connect(btnReplace_, &QPushButton::clicked, this, &ImageManager::BtnReplaceClick);
    // Alt+V is the View menu's.
    btnRevert_ = MakeButton(listSide, "btnRevert", "Rever&t");
    btnRevert_->setToolTip(QStringLiteral("Put the bitmap back as the loaded file has it"));
    connect(btnRevert_, &QPushButton::clicked, this, &ImageManager::BtnRevertClick);
    btnExpand_ = MakeButton(listSide, "btnExpand", "Sh&ow frames");
    connect(btnExpand_, &QPushButton::clicked, this, &ImageManager::BtnExpandClick);
    // Alt+H is the Help menu's.
    btnContract_ = MakeButton(listSide, "btnContract", "H&ide frames");
    connect(btnContract_, &QPushButton::clicked, this, &ImageManager::BtnContractClick);
    for (QPushButton* button : {btnSave_, btnReplace_, btnRevert_, btnExpand_, btnContract_}) {
        // In a QDialog, Enter typed in another field could otherwise press one of these buttons.
        button->setAutoDefault(false);
    }

    filter_ = new FilterField(this);
    filter_->setParent(listSide);
    textureList_ = new TabbedListBox(listSide);
    textureList_->setObjectName(QStringLiteral("textureList"));
    std::vector<std::int16_t> stops = TextureListTabStops;
    stops.push_back(TextureCategoryTabStop);
    textureList_->SetTabStops(stops);
    textureList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    textureList_->setMinimumSize(0, 0);
    connect(textureList_, &QListWidget::currentRowChanged, this, [this] { TextureListClick(); });
    // A click on another row emits this signal and currentRowChanged; TextureListClick goes no
    // further when browser_.Select refuses the row. The click signal is needed for the row that is
    // current already: after a failed decode the user can click it again, and currentRowChanged
    // would stay silent.
    connect(textureList_, &QListWidget::itemClicked, this, [this] { TextureListClick(); });
    connect(textureList_, &QListWidget::itemDoubleClicked, this, [this] { TextureListDblClick(); });
    // The selected set can change while the current row stays, for instance by Ctrl and a click.
    // The buttons depend on how many rows are chosen, so they are set here as well as in
    // TextureListClick.
    connect(textureList_, &QListWidget::itemSelectionChanged, this, [this] {
        ApplyButtons(browser_.Buttons());
        GridFollowsSelection();
        emit SelectionChanged();
    });
    filter_->SetList(textureList_);
    textureList_->SetDragOut([this] { return DragOut(); });
    // The row is not tested here, because ReplaceRowFrom returns for a row outside the list.
    textureList_->SetFileDrop([this](int row, const QStringList& paths) {
        if (paths.size() != 1) {
            setup_.dialogs->MessageDlg({"Drop one picture file on a bitmap to replace it.",
                                        MsgType::Information,
                                        {MsgButton::OK},
                                        0});
            return;
        }
        ReplaceRowFrom(row, paths.front().toStdString());
    });

    auto* listColumn = new QVBoxLayout(listSide);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->addWidget(MakeButtonRow(listSide, {btnSave_, btnReplace_, btnRevert_}));
    listColumn->addWidget(MakeButtonRow(listSide, {btnExpand_, btnContract_, chkAnimate_}));
    listColumn->addWidget(filter_);
    auto* listView = new QWidget(listSide);
    listView->setObjectName(QStringLiteral("listView"));
    auto* listViewColumn = new QVBoxLayout(listView);
    listViewColumn->setContentsMargins(0, 0, 0, 0);
    listViewColumn->setSpacing(4);
    listViewColumn->addWidget(MakeTitleRow(listView, ColumnTitles, *textureList_, columnTitles_));
    // The columns stay whole beside their titles: the list never scrolls sideways.
    textureList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wide enough for the columns of one category; "All" adds its Category column behind them.
    textureList_->setMinimumWidth(
        ListWidthForColumns(*textureList_, columnTitles_, TextureColumnCategory - 1));
    MakeTitlesSortable(columnTitles_,
                       [this](int column) { SetSort(browser_.Sort().Clicked(column)); });
    listViewColumn->addWidget(textureList_, 1);
    textureList_->setParent(listView);
    grid_ = new ThumbnailGrid(listSide);
    grid_->setObjectName(QStringLiteral("thumbnailGrid"));
    grid_->SetSource(setup_.resources, setup_.palette);
    grid_->SetAnimate(animateOn_);
    connect(grid_, &ThumbnailGrid::CurrentRowChanged, this, [this] { ListFollowsGrid(); });
    connect(grid_, &ThumbnailGrid::SelectionChanged, this, [this] { ListFollowsGrid(); });
    connect(grid_, &ThumbnailGrid::RowActivated, this, [this](int row) {
        // TextureListDblClick works on the list's current row, so the activated cell has to become
        // that row first.
        textureList_->setCurrentRow(row);
        TextureListDblClick();
    });
    // The rows handed over are not needed: DragOut reads the list's selection, which
    // ListFollowsGrid keeps equal to the grid's. A null result starts no drag; otherwise the QDrag
    // takes ownership of the data.
    grid_->SetDragStart([this](const std::vector<int>&) {
        if (QMimeData* carried = DragOut()) {
            auto* drag = new QDrag(grid_);
            drag->setMimeData(carried);
            drag->exec(Qt::CopyAction);
        }
    });
    grid_->SetDropTarget([this](int row, const QMimeData& carried, bool dropped) {
        return GridDrop(row, carried, dropped);
    });
    views_ = new QStackedWidget(listSide);
    views_->setObjectName(QStringLiteral("bitmapViews"));
    // The order of these two calls fixes the page numbers SetGridView switches by: 0 is the list
    // and 1 the grid.
    views_->addWidget(listView);
    views_->addWidget(grid_);
    views_->setCurrentWidget(setup_.grid ? static_cast<QWidget*>(grid_) : listView);
    listColumn->setSpacing(4);
    listColumn->addWidget(views_, 1);
    QWidget::setTabOrder(chkAnimate_, filter_->Edit());
    QWidget::setTabOrder(filter_->Edit(), textureList_);
    connect(filter_, &FilterField::Changed, this, &ImageManager::FilterChanged);

    auto* previewSide = new QWidget(this);
    previewSide->setObjectName(QStringLiteral("previewSide"));
    pictureArea_ = new QFrame(previewSide);
    pictureArea_->setObjectName(QStringLiteral("pictureArea"));
    pictureArea_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pictureArea_->setLineWidth(1);
    // At least the picture area of a 320 x 200 picture at 1x; the rest of the panel besides.
    pictureArea_->setMinimumSize(PictureAreaWidth + 4, PictureAreaHeight + 4);
    pictureArea_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    picture_ = new ZoomedPicture;
    picture_->SetZoom(zoom_);
    picture_->SetFit(setup_.fit);
    auto* areaLayout = new QVBoxLayout(pictureArea_);
    areaLayout->setContentsMargins(1, 1, 1, 1);
    areaLayout->addWidget(MakePictureScrollArea(picture_, pictureArea_));

    lblZoom_ = new QLabel(QStringLiteral("&Zoom:"), previewSide);
    lblZoom_->setObjectName(QStringLiteral("lblZoom"));
    cbZoom_ = new QComboBox(previewSide);
    cbZoom_->setObjectName(QStringLiteral("cbZoom"));
    for (std::int32_t zoom = MinZoom; zoom <= MaxZoom; ++zoom) {
        cbZoom_->addItem(QString::number(zoom) + QChar(0x00D7), zoom);
    }
    // The items rise by 1 from MinZoom, so a zoom stands at index zoom - MinZoom. The index is set
    // before the signal is connected; otherwise CbZoomChange would run while the controls are
    // being built and report the stored zoom back through setZoom.
    cbZoom_->setCurrentIndex(zoom_ - MinZoom);
    cbZoom_->setEnabled(!setup_.fit);
    lblZoom_->setBuddy(cbZoom_);
    connect(cbZoom_, &QComboBox::currentIndexChanged, this, &ImageManager::CbZoomChange);
    chkFit_ = new QCheckBox(QStringLiteral("Fit to &panel"), previewSide);
    chkFit_->setObjectName(QStringLiteral("chkFit"));
    chkFit_->setChecked(setup_.fit);
    // Connected to clicked and not to toggled: SetFit checks the box itself, which emits no
    // clicked, so it is not called a second time.
    connect(chkFit_, &QCheckBox::clicked, this, [this](bool on) { SetFit(on); });

    lblScaled_ = new QLabel(QStringLiteral("Shown scaled to fit"), previewSide);
    lblScaled_->setObjectName(QStringLiteral("lblScaled"));
    lblScaled_->hide();

    lblPixel_ = new QLabel(previewSide);
    lblPixel_->setObjectName(QStringLiteral("lblPixel"));
    lblPixel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPixel_->setWordWrap(true); // a damaged row's text, below; the read-out breaks its own lines
    // Room for the longest read-out, so that the panel keeps its layout while the mouse moves.
    lblPixel_->setMinimumHeight(
        lblPixel_->fontMetrics()
            .boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop,
                          QStringLiteral("x 0000, y 0000\nindex 255\nred 255\ngreen 255\n"
                                         "blue 255\nsee-through"))
            .height());
    connect(picture_, &ZoomedPicture::PixelTextChanged, lblPixel_, &QLabel::setText);

    auto* previewColumn = new QVBoxLayout(previewSide);
    previewColumn->setContentsMargins(0, 0, 0, 0);
    previewColumn->addWidget(pictureArea_, 1);
    previewColumn->addWidget(MakeButtonRow(previewSide, {lblZoom_, cbZoom_, chkFit_}));
    previewColumn->addWidget(lblScaled_);
    previewColumn->addWidget(lblPixel_);

    splitter_ = MakeSidesSplitter(*this, QStringLiteral("imageSplitter"), listSide, previewSide);

    frameTimer_ = new QTimer(this);
    frameTimer_->setObjectName(QStringLiteral("FrameTimer"));
    frameTimer_->setInterval(FrameIntervalMs);
    connect(frameTimer_, &QTimer::timeout, this, &ImageManager::FrameTimerTimer);
}

void ImageManager::ShowFirstCategory() {
    frameTimer_->stop();
    shownFrames_.clear();
    chkAnimate_->setChecked(animateOn_);
    grpShowButtons_->button(0)->setChecked(true);
    GrpShowClick();
}

int ImageManager::Category() const {
    return grpShowButtons_->checkedId();
}

// An item without a button is ignored, and so is the category already shown, whose rows, selection
// and picture then stay as they are.
void ImageManager::ShowCategory(int item) {
    if (QAbstractButton* button = grpShowButtons_->button(item); button && item != Category()) {
        button->setChecked(true);
        GrpShowClick();
    }
}

// The browser's rows are new by now while the items are still the old ones, so the list's signals
// are blocked: clear() would otherwise send the current row's change to TextureListClick halfway
// through. The list is left for the callers to give a current row, which GrpShowClick and
// FilterChanged do once it is filled.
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
    // An empty list says why it is empty.
    const QString empty = filter_->Edit()->text().isEmpty()
                              ? QStringLiteral("No bitmap in this category")
                              : QStringLiteral("No bitmap matches the find text");
    textureList_->SetEmptyText(empty);
    grid_->SetEmptyText(empty);
    GridFollowsRows();
}

// Must run whenever rows were added to or taken from the list, because the grid's cells are
// matched to items by number alone. SetRows drops the grid's selection, and syncing_ keeps that
// from emptying the list's selection through ListFollowsGrid. The list's selection is then laid
// over the new cells.
void ImageManager::GridFollowsRows() {
    const bool wasSyncing = std::exchange(syncing_, true);
    grid_->SetRows(browser_.Rows());
    syncing_ = wasSyncing;
    GridFollowsSelection();
}

void ImageManager::GridFollowsSelection() {
    if (syncing_) {
        return;
    }
    // SetSelectedRows emits the same signals as a choice by the user, and ListFollowsGrid returns
    // at once while this flag is set. The former value is put back instead of false, so that a
    // nested call does not end the guard of the call around it.
    const bool wasSyncing = std::exchange(syncing_, true);
    grid_->SetSelectedRows(textureList_->SelectedRowNumbers(), textureList_->currentRow());
    syncing_ = wasSyncing;
}

// Carries the user's choice in the grid over to the list in two steps: first the selected set,
// silently, then the current row with its signals on. The second step is what reaches
// TextureListClick and loads the picture, so it is left out when the current row is the same.
void ImageManager::ListFollowsGrid() {
    if (syncing_) {
        return;
    }
    const bool wasSyncing = std::exchange(syncing_, true);
    const std::vector<int> rows = grid_->SelectedRows();
    const int current = grid_->CurrentRow();
    {
        // Blocking the selection model makes the whole set arrive as one silent change. The view
        // and the itemSelectionChanged handler hear nothing of it, which is why the end of this
        // method repaints the viewport, sets the buttons and emits SelectionChanged.
        const QSignalBlocker quiet(textureList_->selectionModel());
        textureList_->selectionModel()->select(RowRanges(*textureList_->model(), rows),
                                               QItemSelectionModel::ClearAndSelect);
    }
    syncing_ = wasSyncing;
    if (current >= 0 && current != textureList_->currentRow()) {
        const bool again = std::exchange(syncing_, true);
        // The command neither clears nor selects, so the set copied above stays as it is while the
        // current row moves. syncing_ is on again because handlers that run from here may call
        // GridFollowsSelection, which would write back to the grid.
        textureList_->setCurrentItem(textureList_->item(current), QItemSelectionModel::Current);
        syncing_ = again;
    }
    textureList_->viewport()->update();
    ApplyButtons(browser_.Buttons());
    emit SelectionChanged();
}

// Hovering and dropping pass the same test, so the grid offers a drop just where it would take
// one: over a cell, with a path from OneLocalFile. True after a drop means that the file was
// accepted, even if the user then cancels the import dialog.
bool ImageManager::GridDrop(int row, const QMimeData& carried, bool dropped) {
    const QString path = OneLocalFile(&carried);
    if (row < 0 || path.isEmpty()) {
        return false;
    }
    if (dropped) {
        ReplaceRowFrom(row, path.toStdString());
    }
    return true;
}

void ImageManager::SetGridView(bool on) {
    views_->setCurrentIndex(on ? 1 : 0);
    if (on) {
        // Laid over the grid once more as it appears. The way back needs no such step, since
        // ListFollowsGrid has been updating the list with each choice made in the grid.
        GridFollowsSelection();
        grid_->setFocus();
    } else {
        textureList_->setFocus();
    }
}

bool ImageManager::GridView() const {
    return views_->currentWidget() == grid_;
}

void ImageManager::GrpShowClick() {
    {
        // The hourglass ends with this block, before TextureListClick, which may stop at a message
        // box.
        const ScopedHourglass hourglass;
        browser_.ShowCategory(grpShowButtons_->checkedId(), filter_->Filter());
        FillList();
        columnTitles_.at(TextureColumnCategory)
            ->setVisible(grpShowButtons_->checkedId() == TextureCategoryAll);
    }
    if (textureList_->count() > 0) {
        {
            const QSignalBlocker blocker(textureList_);
            // Blocked so that the row is loaded once, by the call below, and not by
            // currentRowChanged as well.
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

void ImageManager::SetSort(ListSort sort) {
    // A column number outside the table, as a stored layout could hold, falls back to the default
    // sort. This comes before the comparison below, so such a number does not cause a new listing
    // when the default is in use already.
    if (sort.column >= TextureColumnCount) {
        sort = {};
    }
    // The layout applied at every load gives the sort the list has already: thousands of rows
    // are not listed again for nothing.
    if (sort == browser_.Sort()) {
        return;
    }
    browser_.SetSort(sort);
    ShowSortMark(columnTitles_, ColumnTitles, browser_.Sort());
    // Listed again as a find does: the selected row stays selected at its new place.
    FilterChanged();
}

// Ends in one of three ways: the selected entry is still listed and its picture runs on, the list
// is empty and the preview is cleared, or another row becomes current and is loaded. The old rows
// are copied first because Refilter changes them in place.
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
        {
            const QSignalBlocker blocker(textureList_);
            textureList_->setCurrentRow(shown.row);
        }
        ApplyButtons(browser_.Buttons());
        GridFollowsSelection();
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
        // The list has rows here, so a negative row from the browser becomes the first one.
        textureList_->setCurrentRow(std::max(shown.row, 0));
    }
    TextureListClick();
}

// Loads the current row: the old picture goes, the buttons follow, and then the frames are decoded
// and started. The timer stops before shownFrames_ is emptied, as its tick shows frames from
// there. A row with an unreadable body ends with its text in the read-out, no picture and the
// timer stopped, but it stays selected in the browser.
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
        // Frames gather in a local vector and are moved over once the last one is decoded. If the
        // third of five fails, shownFrames_ stays empty and no partial animation is shown.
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

// The browser has changed its rows when ToggleFrames returns, and the items are patched to match
// instead of being filled in again, so the selection and the scroll position are not thrown away.
// The picture and the timer are not touched.
void ImageManager::TextureListDblClick() {
    const RowChange change = browser_.ToggleFrames(textureList_->currentRow());
    if (change.kind == RowChange::Kind::None) {
        return;
    }
    const QSignalBlocker blocker(textureList_);
    if (change.kind == RowChange::Kind::Inserted) {
        for (int i = 0; i < change.count; ++i) {
            const TextureRow& row = browser_.Rows()[static_cast<std::size_t>(change.first + i)];
            // With first 4 and count 3 the new items go in at 4, 5 and 6, in the order of the
            // browser's rows.
            textureList_->insertItem(change.first + i, QString::fromStdString(row.Text));
        }
    } else {
        for (int i = 0; i < change.count; ++i) {
            // The index stays the same because the rows below move up: removing rows 4, 5 and 6
            // takes row 4 three times. takeItem hands the item over to the caller, so it is
            // deleted here.
            delete textureList_->takeItem(change.first);
        }
    }
    const TextureButtons buttons = browser_.Buttons();
    btnExpand_->setEnabled(buttons.Expand);
    btnContract_->setEnabled(buttons.Contract);
    GridFollowsRows();
}

void ImageManager::BtnExpandClick() {
    // Show and Hide run the same toggle; the state of the row decides the direction, and
    // ApplyButtons enables the button that fits it.
    TextureListDblClick();
    textureList_->setFocus();
}

void ImageManager::BtnContractClick() {
    TextureListDblClick();
    textureList_->setFocus();
}

void ImageManager::ChkAnimateClick() {
    animateOn_ = chkAnimate_->isChecked();
    grid_->SetAnimate(animateOn_);
    // The callback may be unset. The timer is not stopped when Animate goes off: FrameTimerTimer
    // passes the new setting to Tick, which decides whether the picture changes.
    if (setup_.setAnimateOn) {
        setup_.setAnimateOn(animateOn_);
    }
    textureList_->setFocus();
}

void ImageManager::CbZoomChange() {
    zoom_ = ValidZoom(cbZoom_->currentData().toInt());
    picture_->SetZoom(zoom_);
    // Shown again because the "scaled" label depends on the zoom as well as on the frame.
    ShowFrame(browser_.CurrentFrame());
    if (setup_.setZoom) {
        setup_.setZoom(zoom_);
    }
}

// Leaves Fit first, since the zoom box is disabled while it is on. The step is held within the
// box: from the last entry +1 stays there, and as the index does not change, CbZoomChange does not
// run.
void ImageManager::ZoomBy(int step) {
    if (Fit()) {
        SetFit(false);
    }
    const int index = std::clamp(cbZoom_->currentIndex() + step, 0, cbZoom_->count() - 1);
    cbZoom_->setCurrentIndex(index);
}

void ImageManager::SetFit(bool on) {
    chkFit_->setChecked(on);
    cbZoom_->setEnabled(!on);
    picture_->SetFit(on);
    ShowFrame(browser_.CurrentFrame());
}

bool ImageManager::Fit() const {
    return chkFit_->isChecked();
}

void ImageManager::FocusFind() {
    filter_->Edit()->setFocus(Qt::ShortcutFocusReason);
    filter_->Edit()->selectAll();
}

void ImageManager::FrameTimerTimer() {
    if (browser_.Tick(animateOn_)) {
        ShowFrame(browser_.CurrentFrame());
    }
}

void ImageManager::BtnSaveClick() {
    if (TTexture* texture = SelectedTexture()) {
        RunCommand([this, texture] {
            // No path means that the dialog was cancelled, and nothing is written or reported. The
            // status text stands after the saving, so an exception on the way skips it, and it
            // names the file with the extension it was written under.
            const auto path = setup_.dialogs->RunFileDialog(SaveBitmapDialog(*texture));
            if (path) {
                const std::string written = WithBitmapExtension(*path);
                SaveTextureBMP(setup_.resources->PigFile(), setup_.resources->DataAreaStart,
                               written, *texture, setup_.palette->Colors,
                               ShowMsgTo(*setup_.dialogs));
                emit StatusText(QStringLiteral("Exported ") + QString::fromStdString(written));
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
    std::optional<std::string> path;
    // A high-resolution texture skips the file dialog and goes on with an empty path:
    // ReplaceRowFrom refuses it with a message before it would read a file, so the user is not
    // asked to pick one in vain.
    if (!texture->HighResolution()) {
        RunCommand([&] { path = setup_.dialogs->RunFileDialog(ReplaceBitmapDialog()); });
    }
    if (path || texture->HighResolution()) {
        ReplaceRowFrom(textureList_->currentRow(), path.value_or(std::string()));
    }
    textureList_->setFocus();
}

// The common way of the Replace button, a drop on the list and a drop on the grid. The row is made
// current first, so that the texture shown, the one named in the dialog and the one replaced are
// the same.
void ImageManager::ReplaceRowFrom(int row, const std::string& path) {
    if (row < 0 || row >= textureList_->count()) {
        return;
    }
    if (row != textureList_->currentRow()) {
        textureList_->setCurrentRow(row);
    }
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
    RunCommand([&] {
        // The file is read and decoded once; the dialog fits and maps that picture.
        std::optional<RgbPicture> picture = ReadReplacementPicture(*setup_.dialogs, path);
        if (!picture) {
            return;
        }
        ImportDialog dialog(std::move(*picture), *texture, *setup_.palette, *setup_.dialogs, this);
        // Nothing has been changed up to here, so leaving the dialog without accepting needs no
        // undoing.
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        const std::size_t replaced = browser_.Rows()[static_cast<std::size_t>(row)].Texture;
        // The order matters from here on: the body changes first, and then the grid's cell and the
        // row's text are made from the new body. An exception from the replacement skips these
        // steps, HistoryChanged included.
        history_->ReplaceTexture(*setup_.resources, replaced, *dialog.ImportedDIB());
        grid_->RefreshTextures({replaced});
        browser_.RefreshRow(row);
        textureList_->item(row)->setText(
            QString::fromStdString(browser_.Rows()[static_cast<std::size_t>(row)].Text));
        // The row is the same as before, so the browser has to forget it; TextureListClick then
        // selects it afresh and decodes the new body.
        browser_.ForgetSelection();
        {
            const QSignalBlocker blocker(textureList_);
            textureList_->setCurrentRow(row);
        }
        TextureListClick();
        emit HistoryChanged();
    });
}

void ImageManager::BtnRevertClick() {
    // LastIndex is tested first, so without a selection the history is not asked. The selected
    // entry's frames go back together in one call, and if that returns false, neither the rows nor
    // the history's listeners are told.
    if (browser_.LastIndex() >= 0 &&
        history_->RevertTextures(*setup_.resources, browser_.Frames())) {
        ShowChangedTextures();
        emit HistoryChanged();
    }
    textureList_->setFocus();
}

// Turns the chosen rows into textures: an animation's row stands for all its frames, another row
// for its own texture. A texture is taken once, where it first occurs: an animation of 10, 11 and
// 12 chosen together with the frame row of 11 gives 10, 11, 12.
PickedEntries ImageManager::Picked() const {
    PickedEntries picked;
    std::vector<bool> taken(setup_.resources->TextureList.size());
    for (const int row : textureList_->ChosenRows()) {
        const std::size_t texture = browser_.Rows().at(static_cast<std::size_t>(row)).Texture;
        const std::vector<std::size_t> frames =
            browser_.IsAnimationRow(row)
                ? AnimationFrames(setup_.resources->TextureList, browser_.TexturesByName(), texture)
                : std::vector<std::size_t>{texture};
        for (const std::size_t frame : frames) {
            if (!taken.at(frame)) {
                taken[frame] = true;
                picked.textures.push_back(frame);
            }
        }
    }
    return picked;
}

void ImageManager::ExportSelected() {
    const PickedEntries picked = Picked();
    if (picked.Empty()) {
        return;
    }
    // Counts rows and not textures, as ApplyButtons does for the caption: an animation's row alone
    // asks for one file name, two rows ask for a folder.
    if (textureList_->ChosenRows().size() == 1) {
        BtnSaveClick();
        return;
    }
    ExportToFolder(setup_, picked, [this](const QString& text) { emit StatusText(text); });
    textureList_->setFocus();
}

void ImageManager::RevertSelected() {
    // Works on the chosen rows, where the Revert button takes the frames of the browser's
    // selection; with several rows chosen the two differ.
    if (history_->RevertTextures(*setup_.resources, Picked().textures)) {
        ShowChangedTextures();
        emit HistoryChanged();
    }
}

QMimeData* ImageManager::DragOut() {
    return DragOutExport(setup_, Picked(), dragFolder_);
}

// Used after a revert, which can alter many textures at once. Rows keep their number and order;
// their texts are read again and the current row is loaded anew, since its picture may be one of
// those changed.
void ImageManager::ShowChangedTextures() {
    // Any frame of an animation may have changed, listed or not.
    std::vector<std::size_t> every(setup_.resources->TextureList.size());
    std::iota(every.begin(), every.end(), std::size_t{0});
    grid_->RefreshTextures(every);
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

// The image is kept at its own size, because a zoom above 1 shows it pixel for pixel. The flag
// says whether it would have to shrink at 1x, and ShowFrame uses it for the label.
ImageManager::ShownFrame ImageManager::ShownFrameOf(const Dib& dib) {
    const QImage image = DibToImage(dib);
    return {image, ShownPictureSize(image.width(), image.height()).Scaled};
}

void ImageManager::hideEvent(QHideEvent* event) {
    // The frames stay in memory while the window is hidden, so showEvent can let the cycle go on
    // without decoding them again.
    frameTimer_->stop();
    QWidget::hideEvent(event);
}

void ImageManager::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without loaded frames, as after an unreadable body or an empty category, there is nothing to
    // cycle.
    if (!shownFrames_.empty()) {
        frameTimer_->start();
    }
}

void ImageManager::ApplyButtons(const TextureButtons& buttons) {
    // Several rows go into a folder whatever the current one is; one row as its kind allows.
    const bool severalRows = textureList_->ChosenRows().size() > 1;
    btnSave_->setEnabled(buttons.Save || severalRows);
    btnReplace_->setEnabled(buttons.Replace);
    // The selected bitmap, or an animation with a replaced frame.
    const bool selected = buttons != TextureButtons{};
    // One frame that can be reverted is enough, and the search stops at it. The test for a
    // selection comes first because callers pass empty buttons when no row is shown, and the
    // browser's frames are not consulted then.
    btnRevert_->setEnabled(
        selected && std::any_of(browser_.Frames().begin(), browser_.Frames().end(),
                                [this](std::size_t texture) {
                                    return history_->CanRevertTexture(*setup_.resources, texture);
                                }));
    // Several rows: Save... takes them all into a folder.
    btnSave_->setText(severalRows ? QStringLiteral("&Save all...") : QStringLiteral("&Save..."));
    btnExpand_->setEnabled(buttons.Expand);
    btnContract_->setEnabled(buttons.Contract);
    chkAnimate_->setEnabled(buttons.Animate);
}

void ImageManager::ClearPicture() {
    picture_->ClearPicture();
    lblScaled_->hide();
}

void ImageManager::ShowFrame(std::size_t frame) {
    // The zoom and fit handlers call this without knowing whether a picture is loaded; with no
    // frames the test fails and nothing happens.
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

// The pointer leads into TextureList and holds as long as that vector is not resized or replaced.
// It follows the list's current row, which is -1 in an empty list and gives null.
TTexture* ImageManager::SelectedTexture() {
    const int row = textureList_->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= browser_.Rows().size()) {
        return nullptr;
    }
    return &setup_.resources->TextureList[browser_.Rows()[static_cast<std::size_t>(row)].Texture];
}

} // namespace quorvel
