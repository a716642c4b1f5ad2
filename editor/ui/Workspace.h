// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's workspace over a loaded resource file: the side panel of categories (the
// bitmaps by category, the sounds by category, each with "All") beside the panel of the kind
// chosen, the Image Manager's or the Sound Manager's, each a list beside its preview. The panels
// are built anew for each resource set.

#include "editor/core/EditorSettings.h"
#include "editor/ui/images/ImageManager.h"
#include "editor/ui/sounds/SoundManager.h"

#include <QWidget>
#include <memory>

class QSplitter;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvel {

class Workspace : public QWidget {
    Q_OBJECT
public:
    explicit Workspace(QWidget* parent = nullptr);
    ~Workspace() override;

    // Builds both panels for the set the setups name; the category chosen stays chosen.
    void Build(const ImageManagerSetup& images, const SoundManagerSetup& sounds);
    // Lets go of the panels (before the set they show goes).
    void Clear();
    bool Built() const { return images_ != nullptr; }

    ImageManager* Images() const { return images_; }
    SoundManager* Sounds() const { return sounds_; }
    bool ShowingSounds() const;
    // The bitmaps' or the sounds' panel in front, at the category chosen last for it.
    void ShowImages();
    void ShowSounds();

    // The splitters' sizes and the category, as the settings keep them.
    WorkspaceLayout Layout() const;
    void ApplyLayout(const WorkspaceLayout& layout);
    QSplitter* SideSplitter() const { return side_; }

protected:
    // Notes which panel's splitter has been shown: only its sizes are the user's.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // Forwarded from the panels.
    void HistoryChanged();
    void StatusText(const QString& text);
    void SelectionChanged();
    // The bitmaps' or the sounds' panel came in front.
    void KindShown();

private:
    QSplitter* side_ = nullptr;
    QTreeWidget* categories_ = nullptr;
    QStackedWidget* panels_ = nullptr;
    ImageManager* images_ = nullptr;
    SoundManager* sounds_ = nullptr;
    QTreeWidgetItem* bitmapsItem_ = nullptr;
    QTreeWidgetItem* soundsItem_ = nullptr;
    int imageCategory_ = 0;
    int soundCategory_ = 0;
    // Sizes kept for panels built later, and for a panel never shown since it was built: a
    // splitter that was never laid out has sizes of its own size hint, not the user's.
    WorkspaceLayout pending_;
    bool imagesShown_ = false;
    bool soundsShown_ = false;

    void FillCategories();
    void CategoryChosen(QTreeWidgetItem* item);
    // The tree shows the kind and category in front, without choosing again.
    void MarkCategory();
};

} // namespace quorvel
