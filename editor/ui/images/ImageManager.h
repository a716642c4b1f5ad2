// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Image Manager: the workspace's panel of the bitmaps of the resource set by category, the
// list beside the preview of the selected bitmap or the running frames of an animation (zoomed or
// fitted to the panel, with the read-out of the pixel under the mouse), its export as a BMP or PNG
// file and its replacement by a picture file (from Replace... or dropped on its row), the export
// of the selected rows into a folder or dragged out, and their revert.

#include "editor/core/images/TextureBrowser.h"
#include "editor/ui/ManagerWindow.h"
#include "formats/bmp/Dib.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTemporaryDir;
class QMimeData;
class QTimer;

namespace quorvel {

class FilterField;
class TabbedListBox;
class ThumbnailGrid;
struct PickedEntries;
class ZoomedPicture;

// What the Image Manager works on, and its settings in the main window.
struct ImageManagerSetup : ManagerSetup {
    bool animateOn = true;                       // the Animate setting
    std::function<void(bool)> setAnimateOn{};    // told when the user switches Animate
    std::int32_t zoom = 1;                       // the picture area's zoom, 1 to 4
    std::function<void(std::int32_t)> setZoom{}; // told when the user chooses another zoom
    bool fit = false;                            // the picture fitted to its panel
    bool grid = false;                           // the bitmaps as a grid of pictures
};

class ImageManager : public QWidget {
    Q_OBJECT
public:
    // Builds the panel, lists the first category and shows its first row.
    explicit ImageManager(const ImageManagerSetup& setup, QWidget* parent = nullptr);
    ~ImageManager() override;

    // The captions of the categories, for the workspace's side panel (item i is category i).
    static std::span<const char* const> CategoryCaptionList();
    // The category shown: 0..7, or TextureCategoryAll.
    int Category() const;
    // Lists another category (as the side panel chooses it) and shows its first row.
    void ShowCategory(int item);
    // The zoom one step up or down (View, Zoom in and Zoom out); nothing beyond 1x and 4x.
    void ZoomBy(int step);
    // The picture fitted to its panel, or shown at the zoom.
    void SetFit(bool on);
    bool Fit() const;
    // Ctrl+F: the cursor into the find field.
    void FocusFind();
    // View, List (Ctrl+1) and Grid (Ctrl+2): the rows as the list or as a grid of pictures, the
    // selection carried over.
    void SetGridView(bool on);
    bool GridView() const;
    // The order of the rows, as a click on a column title sets it; the selected row stays
    // selected. A column the list does not have is no sort.
    void SetSort(ListSort sort);
    ListSort Sort() const { return browser_.Sort(); }
    // The splitter between the list and the picture, for the layout kept in the settings.
    QSplitter* Splitter() const { return splitter_; }
    // The bitmaps of the selected rows: every frame of a selected animation.
    PickedEntries Picked() const;
    // Export... for several selected rows: into a folder at once.
    void ExportSelected();
    // Revert for the selected rows, as one undo step.
    void RevertSelected();
    // The picture file dropped on `row` replaces its bitmap, as Replace... does with a file.
    void ReplaceRowFrom(int row, const std::string& path);
    // The rows and the picture again after the history changed the textures (Undo, Redo).
    void ShowChangedTextures();

    // Event handlers, named after their controls.
    void GrpShowClick();
    void TextureListClick();
    void TextureListDblClick();
    void BtnExpandClick();
    void BtnContractClick();
    void ChkAnimateClick();
    void CbZoomChange();
    void FrameTimerTimer();
    void BtnSaveClick();
    void BtnReplaceClick();
    // Puts the selected bitmap, or every frame of the selected animation, back as the loaded
    // file has it.
    void BtnRevertClick();
    // The find field's text has changed: the rows are narrowed again, the selected entry stays
    // selected while it is listed.
    void FilterChanged();

    const TextureBrowser& Browser() const { return browser_; }
    bool AnimateOn() const { return animateOn_; }
    std::int32_t Zoom() const { return zoom_; }
    // The picture the picture area shows now at 1x (null when none): scaled down when the picture
    // is larger than the picture area.
    QPixmap ShownPicture() const;

signals:
    // A replacement or a revert changed the history: the Edit menu and the title follow.
    void HistoryChanged();
    // A line for the status bar ("Exported door01.png").
    void StatusText(const QString& text);
    // The rows selected have changed.
    void SelectionChanged();

protected:
    // The frames stop while the panel is hidden: a tick must not run for nobody.
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // One loaded frame as the picture area shows it.
    struct ShownFrame {
        QImage indexed;      // as decoded, with its palette indices
        bool scaled = false; // shown scaled down at 1x
    };

    ImageManagerSetup setup_;
    ManagerHistory history_;
    ManagerDescriptions descriptions_;
    bool animateOn_;
    std::int32_t zoom_;
    TextureBrowser browser_;
    std::vector<ShownFrame> shownFrames_;

    QGroupBox* grpShow_ = nullptr;
    QButtonGroup* grpShowButtons_ = nullptr;
    QCheckBox* chkAnimate_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnReplace_ = nullptr;
    QPushButton* btnRevert_ = nullptr;
    QCheckBox* chkFit_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QFrame* pictureArea_ = nullptr;
    ZoomedPicture* picture_ = nullptr;
    QLabel* lblZoom_ = nullptr;
    QComboBox* cbZoom_ = nullptr;
    QLabel* lblScaled_ = nullptr; // shown while the picture is scaled down
    QLabel* lblPixel_ = nullptr;  // the read-out of the pixel under the mouse
    QPushButton* btnExpand_ = nullptr;
    QPushButton* btnContract_ = nullptr;
    TabbedListBox* textureList_ = nullptr;
    ThumbnailGrid* grid_ = nullptr;
    QStackedWidget* views_ = nullptr; // the list with its titles, or the grid
    // While the list's selection is copied into the grid or back: the copy is no user's choice.
    bool syncing_ = false;
    FilterField* filter_ = nullptr;
    std::vector<QLabel*> columnTitles_;
    QTimer* frameTimer_ = nullptr;
    // Where a row dragged out is written: private to this user, removed with the panel.
    std::unique_ptr<QTemporaryDir> dragFolder_;

    void BuildControls();
    void ShowFirstCategory();
    void FillList();
    // The grid shows the list's rows and selection.
    void GridFollowsRows();
    void GridFollowsSelection();
    // The list follows a choice made in the grid.
    void ListFollowsGrid();
    // Whether a drag over the grid's row may drop, or drops, a picture file there.
    bool GridDrop(int row, const QMimeData& carried, bool dropped);
    void ApplyButtons(const TextureButtons& buttons);
    void ClearPicture();
    void ShowFrame(std::size_t frame);
    static ShownFrame ShownFrameOf(const Dib& dib);
    // Runs one command; a file error ends it with the standard error box and the window stays.
    bool RunCommand(const std::function<void()>& command);
    Dib DecodeTexture(const TTexture& texture);
    // The texture of the list's selected row, or null.
    TTexture* SelectedTexture();
    // Offers the selected rows to a drag out of the list.
    QMimeData* DragOut();
};

} // namespace quorvel
