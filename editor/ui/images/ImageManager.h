// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Image Manager: the bitmaps of the resource set by category, the selected bitmap or the
// running frames of an animation, its export as a BMP file and its replacement by a BMP file.

#include "editor/core/images/TextureBrowser.h"
#include "editor/ui/ManagerWindow.h"
#include "formats/bmp/Dib.h"

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

namespace quorvel {

class FilterField;
class FormScale;
class TabbedListBox;
class ZoomedPicture;

// What the Image Manager works on, and its settings in the main window.
struct ImageManagerSetup : ManagerSetup {
    bool animateOn = true;                       // the Animate setting
    std::function<void(bool)> setAnimateOn{};    // told when the user switches Animate
    std::int32_t zoom = 1;                       // the picture area's zoom, 1 to 4
    std::function<void(std::int32_t)> setZoom{}; // told when the user chooses another zoom
};

class ImageManager : public QDialog {
    Q_OBJECT
public:
    // Builds the window, lists the first category and shows its first row.
    explicit ImageManager(const ImageManagerSetup& setup, QWidget* parent = nullptr);
    ~ImageManager() override;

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
    // Ctrl+Z: undoes the last step when it changed bitmaps (a step of the Sound Manager waits
    // for the main window's Edit menu); the rows and the picture follow.
    void UndoKey();
    // The find field's text has changed: the rows are narrowed again, the selected entry stays
    // selected while it is listed.
    void FilterChanged();

    const TextureBrowser& Browser() const { return browser_; }
    bool AnimateOn() const { return animateOn_; }
    std::int32_t Zoom() const { return zoom_; }
    // The picture the picture area shows now at 1x (null when none): scaled down when the picture
    // is larger than the picture area.
    QPixmap ShownPicture() const;

protected:
    // The timer stops whichever way the window closes: a tick must not run after it.
    void done(int result) override;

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
    QPushButton* btnOk_ = nullptr;
    QFrame* pictureArea_ = nullptr;
    ZoomedPicture* picture_ = nullptr;
    QLabel* lblZoom_ = nullptr;
    QComboBox* cbZoom_ = nullptr;
    QLabel* lblScaled_ = nullptr; // shown while the picture is scaled down
    QLabel* lblPixel_ = nullptr;  // the read-out of the pixel under the mouse
    QPushButton* btnExpand_ = nullptr;
    QPushButton* btnContract_ = nullptr;
    TabbedListBox* textureList_ = nullptr;
    FilterField* filter_ = nullptr;
    int findRowShift_ = 0; // how far the "All" item and the find field move the list down
    std::vector<QLabel*> columnTitles_;
    QTimer* frameTimer_ = nullptr;

    void BuildControls();
    void PlaceControls();
    // The zoom's label and choice right of the picture area, the pixel read-out below them;
    // returns the column's right edge.
    int PlaceZoomControls(const FormScale& scale);
    // The "All" item lengthens the group: the controls below it move down, and the find field
    // comes below them.
    void PlaceFindControls(const FormScale& scale);
    void PlaceColumnTitles(const FormScale& scale);
    void ShowFirstCategory();
    void FillList();
    void ApplyButtons(const TextureButtons& buttons);
    // Every row's text again and the selected row shown anew, after its textures changed.
    void ShowChangedTextures();
    void ClearPicture();
    void ShowFrame(std::size_t frame);
    static ShownFrame ShownFrameOf(const Dib& dib);
    // Runs one command; a file error ends it with the standard error box and the window stays.
    bool RunCommand(const std::function<void()>& command);
    Dib DecodeTexture(const TTexture& texture);
    // The texture of the list's selected row, or null.
    TTexture* SelectedTexture();
};

} // namespace quorvel
