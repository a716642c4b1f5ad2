// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/Workspace.h"

#include "editor/core/ListFilter.h"
#include "editor/core/ListSort.h"
#include "editor/core/images/TextureBrowser.h"
#include "editor/core/sounds/SoundList.h"

#include <QEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <charconv>
#include <memory>

namespace quorvel {

namespace {

// Keeps a tree of categories and two stacked panels, one of bitmaps and one of sounds, in step. A
// choice in the tree runs through CategoryChosen to ShowImages or ShowSounds, which bring the
// panel in front, give it the category last chosen for its kind and mark that category in the
// tree. Build replaces both panels and carries the layout over to the new ones through
// ApplyLayout. Between panels, pending_ holds the layout, and afterwards the sizes of a splitter
// not shown yet. The tree exists without panels, so the methods it reaches must cope with null
// ones.
constexpr int KindRole = Qt::UserRole;
// The category's id. The top item of a kind holds -1: choosing it names the kind only and leaves
// that kind's category as it was.
constexpr int CategoryRole = Qt::UserRole + 1;
constexpr int BitmapKind = 0;
constexpr int SoundKind = 1;

// A caption without its mnemonic: the side panel is walked with the arrow keys.
QString Plain(const char* caption) {
    return QString::fromStdString(CaptionWithoutMnemonic(caption));
}

QList<int> ToList(const std::vector<int>& sizes) {
    return {sizes.begin(), sizes.end()};
}

std::vector<int> ToVector(const QList<int>& sizes) {
    return {sizes.begin(), sizes.end()};
}

} // namespace

Workspace::Workspace(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("workspace"));
    categories_ = new QTreeWidget;
    categories_->setObjectName(QStringLiteral("categoryTree"));
    categories_->setHeaderHidden(true);
    categories_->setRootIsDecorated(true);
    categories_->setMinimumWidth(0);
    // Filled before the signal is connected, so that no choice is reported while panels_ and side_
    // are still null.
    FillCategories();
    connect(categories_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { CategoryChosen(item); });

    panels_ = new QStackedWidget;
    panels_->setObjectName(QStringLiteral("panels"));
    panels_->setMinimumSize(0, 0);

    side_ = new QSplitter(Qt::Horizontal, this);
    side_->setObjectName(QStringLiteral("sideSplitter"));
    side_->addWidget(categories_);
    side_->addWidget(panels_);
    side_->setStretchFactor(0, 0);
    side_->setStretchFactor(1, 1);
    side_->setChildrenCollapsible(false);
    // Weights rather than widths: the splitter scales them to the room it has, which leaves the
    // tree about its hint and the panels the rest.
    side_->setSizes({categories_->sizeHint().width(), 1000});
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(4, 4, 4, 4);
    whole->addWidget(side_);
}

Workspace::~Workspace() {
    // The panels go while this is still a whole Workspace. Left to QWidget's destructor they would
    // go as children, after the members here.
    Clear();
}

void Workspace::FillCategories() {
    const auto add = [this](const QString& title, int kind, std::span<const char* const> captions,
                            int allId) {
        auto* top = new QTreeWidgetItem(categories_, {title});
        top->setData(0, KindRole, kind);
        top->setData(0, CategoryRole, -1);
        // One pass more than there are captions: with three, passes 0 to 2 take the ids 0 to 2 and
        // pass 3 adds the "All" item with allId.
        for (std::size_t i = 0; i <= captions.size(); ++i) {
            const int id = i < captions.size() ? static_cast<int>(i) : allId;
            auto* item = new QTreeWidgetItem(
                top, {i < captions.size() ? Plain(captions[i]) : Plain(AllCategoriesCaption)});
            item->setData(0, KindRole, kind);
            item->setData(0, CategoryRole, id);
        }
        top->setExpanded(true);
        return top;
    };
    bitmapsItem_ = add(QStringLiteral("Bitmaps"), BitmapKind, ImageManager::CategoryCaptionList(),
                       TextureCategoryAll);
    soundsItem_ = add(QStringLiteral("Sounds"), SoundKind, SoundManager::CategoryCaptionList(),
                      static_cast<int>(SoundCategoryAll));
}

void Workspace::Build(const ImageManagerSetup& images, const SoundManagerSetup& sounds) {
    // Read before Clear, because Layout asks the old panels. Without panels, what ApplyLayout
    // stored earlier is used.
    const WorkspaceLayout kept = Built() ? Layout() : pending_;
    Clear();
    // Both made before either is kept: a workspace is built with both panels or with none.
    auto imagePanel = std::make_unique<ImageManager>(images);
    auto soundPanel = std::make_unique<SoundManager>(sounds);
    images_ = imagePanel.release();
    sounds_ = soundPanel.release();
    for (QWidget* panel : {static_cast<QWidget*>(images_), static_cast<QWidget*>(sounds_)}) {
        panels_->addWidget(panel);
    }
    connect(images_, &ImageManager::HistoryChanged, this, &Workspace::HistoryChanged);
    connect(images_, &ImageManager::StatusText, this, &Workspace::StatusText);
    connect(images_, &ImageManager::SelectionChanged, this, &Workspace::SelectionChanged);
    connect(sounds_, &SoundManager::HistoryChanged, this, &Workspace::HistoryChanged);
    connect(sounds_, &SoundManager::StatusText, this, &Workspace::StatusText);
    connect(sounds_, &SoundManager::SelectionChanged, this, &Workspace::SelectionChanged);
    // Until the new splitters are shown, Layout must answer with the sizes in pending_, not with
    // theirs.
    imagesShown_ = false;
    soundsShown_ = false;
    // Watched before ApplyLayout, which brings a panel in front: that may be the splitter's first
    // Show, and it must be noted.
    images_->Splitter()->installEventFilter(this);
    sounds_->Splitter()->installEventFilter(this);
    ApplyLayout(kept);
}

bool Workspace::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && Built()) {
        // Once set, a flag stays until the next Build: a splitter shown once keeps real sizes
        // while its panel is behind the other.
        imagesShown_ = imagesShown_ || watched == images_->Splitter();
        soundsShown_ = soundsShown_ || watched == sounds_->Splitter();
    }
    return QWidget::eventFilter(watched, event);
}

void Workspace::Clear() {
    // May be called again without panels. pending_ is not brought up to date here, so whoever
    // wants to keep the present sizes reads Layout first, as Build does.
    delete images_;
    images_ = nullptr;
    delete sounds_;
    sounds_ = nullptr;
}

bool Workspace::ShowingSounds() const {
    // The test for null matters: an empty stack's current widget is null too and would compare
    // equal to a missing panel.
    return sounds_ && panels_->currentWidget() == sounds_;
}

void Workspace::ShowImages() {
    if (!images_) {
        return;
    }
    // In front first, since MarkCategory asks ShowingSounds which branch of the tree to mark.
    panels_->setCurrentWidget(images_);
    images_->ShowCategory(imageCategory_);
    MarkCategory();
    emit KindShown();
}

void Workspace::ShowSounds() {
    if (!sounds_) {
        return;
    }
    panels_->setCurrentWidget(sounds_);
    sounds_->ShowCategory(soundCategory_);
    MarkCategory();
    emit KindShown();
}

void Workspace::CategoryChosen(QTreeWidgetItem* item) {
    if (!item || !Built()) {
        return;
    }
    const int kind = item->data(0, KindRole).toInt();
    const int category = item->data(0, CategoryRole).toInt();
    if (kind == BitmapKind) {
        // A click on the top item (-1) shows the kind at its old category, and MarkCategory then
        // moves the tree's current item to that child.
        if (category >= 0) {
            imageCategory_ = category;
        }
        ShowImages();
    } else {
        if (category >= 0) {
            soundCategory_ = category;
        }
        ShowSounds();
    }
}

void Workspace::MarkCategory() {
    QTreeWidgetItem* top = ShowingSounds() ? soundsItem_ : bitmapsItem_;
    const int category = ShowingSounds() ? soundCategory_ : imageCategory_;
    for (int i = 0; i < top->childCount(); ++i) {
        if (top->child(i)->data(0, CategoryRole).toInt() == category) {
            // Unblocked, the new current item would run CategoryChosen and show the panel a second
            // time, with a second KindShown.
            const QSignalBlocker quiet(categories_);
            categories_->setCurrentItem(top->child(i));
            return;
        }
    }
}

WorkspaceLayout Workspace::Layout() const {
    // Starts from the stored layout so that a panel never shown hands back the sizes it was given:
    // if only the sounds were opened, imageSplitter leaves as it came.
    WorkspaceLayout layout = pending_;
    layout.sideSplitter = ToVector(side_->sizes());
    if (Built()) {
        if (imagesShown_) {
            layout.imageSplitter = ToVector(images_->Splitter()->sizes());
        }
        if (soundsShown_) {
            layout.soundSplitter = ToVector(sounds_->Splitter()->sizes());
        }
        layout.category = ShowingSounds() ? "sounds " + std::to_string(soundCategory_)
                                          : "bitmaps " + std::to_string(imageCategory_);
        layout.fitPicture = images_->Fit();
        layout.gridView = images_->GridView();
        layout.bitmapSort = images_->Sort();
        layout.soundSort = sounds_->Sort();
    }
    return layout;
}

void Workspace::ApplyLayout(const WorkspaceLayout& layout) {
    // Kept whole even without panels: Build applies it once they exist.
    pending_ = layout;
    // A splitter keeps its sizes when the settings give none or the wrong number of parts.
    const auto apply = [](QSplitter* splitter, const std::vector<int>& sizes) {
        if (sizes.size() == static_cast<std::size_t>(splitter->count())) {
            splitter->setSizes(ToList(sizes));
        }
    };
    apply(side_, layout.sideSplitter);
    if (!Built()) {
        return;
    }
    apply(images_->Splitter(), layout.imageSplitter);
    apply(sounds_->Splitter(), layout.soundSplitter);
    images_->SetFit(layout.fitPicture);
    images_->SetGridView(layout.gridView);
    images_->SetSort(layout.bitmapSort);
    sounds_->SetSort(layout.soundSort);
    // "bitmaps N" or "sounds N"; anything else is the first category of the bitmaps.
    const std::string& category = layout.category;
    const bool sounds = category.starts_with("sounds ");
    const std::size_t space = category.find(' ');
    int id = -1;
    if (space != std::string::npos) {
        const char* end = category.data() + category.size();
        // The number must reach the end of the text: "sounds 3" gives 3, while "sounds 3x",
        // "sounds " and a number too large for int give -1.
        if (const auto [at, error] = std::from_chars(category.data() + space + 1, end, id);
            error != std::errc() || at != end) {
            id = -1;
        }
    }
    if (sounds && id >= 0 && id <= static_cast<int>(SoundCategoryAll)) {
        soundCategory_ = id;
        ShowSounds();
    } else {
        // Without the test of `sounds`, a sound id out of range could pass for a bitmap category;
        // it goes to category 0 of the bitmaps instead.
        imageCategory_ = !sounds && id >= 0 && id <= TextureCategoryAll ? id : 0;
        ShowImages();
    }
}

} // namespace quorvel
