#pragma once
// The Image Manager: the bitmaps of the resource set by category, the selected bitmap or the
// running frames of an animation, its export as a BMP file and its replacement by a BMP file.

#include "editor/core/Dialogs.h"
#include "editor/core/ProgramData.h"
#include "editor/core/ResourceSet.h"
#include "editor/core/images/TextureBrowser.h"
#include "formats/bmp/Dib.h"

#include <QDialog>
#include <QPixmap>
#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

namespace quorvel {

class TFilterField;
class FormScale;
class TListBoxTabs;

// What the window works on; all of it belongs to the main window.
struct TextureFormSetup {
    ResourceSet* resources = nullptr;       // required: a loaded set, changed in place
    const ProgramData* data = nullptr;      // required: descriptions and the game palette
    Dialogs* dialogs = nullptr;             // required
    bool animateOn = true;                  // the Animate setting
    std::function<void(bool)> setAnimateOn; // told when the user switches Animate
};

class TTextureForm : public QDialog {
    Q_OBJECT
public:
    // Builds the window, lists the first category and shows its first row.
    explicit TTextureForm(const TextureFormSetup& setup, QWidget* parent = nullptr);
    ~TTextureForm() override;

    // Event handlers, named after their controls.
    void GrpShowClick();
    void TextureListTClick();
    void TextureListTDblClick();
    void BtnExpandClick();
    void BtnContractClick();
    void ChkAnimateClick();
    void FrameTimerTimer();
    void BtnSaveClick();
    void BtnReplaceClick();
    // The find field's text has changed: the rows are narrowed again, the selected entry stays
    // selected while it is listed.
    void FilterChanged();

    const TextureBrowser& Browser() const { return browser_; }
    bool AnimateOn() const { return animateOn_; }
    // The picture the picture area shows now (null when none): scaled down when the picture is
    // larger than the picture area.
    QPixmap ShownPicture() const;

protected:
    // The timer stops whichever way the window closes: a tick must not run after it.
    void done(int result) override;

private:
    // One loaded frame as the picture area shows it.
    struct ShownFrame {
        QPixmap picture;
        bool scaled = false;
    };

    TextureFormSetup setup_;
    bool animateOn_;
    TextureBrowser browser_;
    std::vector<ShownFrame> shownFrames_;

    QGroupBox* grpShow_ = nullptr;
    QButtonGroup* grpShowButtons_ = nullptr;
    QCheckBox* chkAnimate_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnReplace_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* lblScaled_ = nullptr; // shown while the picture is scaled down
    QPushButton* btnExpand_ = nullptr;
    QPushButton* btnContract_ = nullptr;
    TListBoxTabs* textureListT_ = nullptr;
    TFilterField* filter_ = nullptr;
    int findRowShift_ = 0; // how far the "All" item and the find field move the list down
    std::vector<QLabel*> columnTitles_;
    QTimer* frameTimer_ = nullptr;

    void BuildControls();
    void PlaceColumnTitles();
    void PlaceFindControls(const FormScale& scale, int allItemHeight);
    void ShowFirstCategory();
    void FillList();
    void ApplyButtons(const TextureButtons& buttons);
    void ClearPicture();
    void ShowFrame(std::size_t frame);
    static ShownFrame ShownFrameOf(const Dib& dib);
    // Runs one command; a file error ends it with the standard error box and the window stays.
    bool RunCommand(const std::function<void()>& command);
    Dib DecodeTexture(const TTexture& texture);
    FileDialogRequest SaveBMPDlg(const TTexture& texture) const;
    FileDialogRequest OpenBMPDlg() const;
    // The texture of the list's selected row, or null.
    TTexture* SelectedTexture();
};

} // namespace quorvel
