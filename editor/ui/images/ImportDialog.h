// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Imported bitmap" dialog of a replacement: the picture of the chosen file in a 320 x 200
// preview, the new bitmap's size, and how the picture fits it (stretched as a whole, or a 1:1
// cut-out at an offset anywhere in the picture), each value with large arrows that step it. The
// preview is the bitmap that OK stores, in the game palette's colours: its transparent pixels, and
// the part of a cut-out that lies past the picture's edge, are drawn as the checkerboard, its
// see-through pixels as the hatching, and a sentence says that the part past the edge becomes
// transparent.

#include "editor/core/Dialogs.h"
#include "editor/core/PaletteInUse.h"
#include "editor/core/ResourceSet.h"
#include "formats/bmp/Dib.h"
#include "formats/bmp/RgbPicture.h"
#include "picture/FitPicture.h"

#include <QDialog>
#include <QSpinBox>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace quorvel {

enum class Arrow { Left, Right, Up, Down };

// A number field of at most three characters (more when its maximum has more digits) that takes
// whatever is typed and clamps it (500 becomes 320 in a field of 1 to 320; text that is no number
// reads as the minimum).
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    SpinEdit(int minimum, int maximum, QWidget* parent);
    // What the field holds for its text now.
    int FieldValue() const;
    // The field's value `step` more (or less), clamped, as if typed.
    void Step(int step);
    // Writes the clamped value back when the text says something else (an empty field is left
    // alone while the user types, and filled when editing ends).
    void WriteBack();

signals:
    // The field's text changed, by typing or by a step.
    void FieldEdited();

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;
};

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog for the picture read from the chosen file and proposes the size of the
    // bitmap being replaced, stretched.
    ImportDialog(RgbPicture importBitmap, const TTexture& replaceTarget,
                 const PaletteInUse& palette, Dialogs& dialogs, QWidget* parent = nullptr);

    // Event handlers.
    void XSpinChange();
    void YSpinChange();
    void XOfsSpinChange();
    void YOfsSpinChange();
    void StretchBtnClick();
    void BtnOkClick();

    // The fields' current choice.
    FitChoice Choice() const;
    // The part of the picture the choice takes, and where the new bitmap lies in the preview.
    PixelRect SourceRectValue() const;
    PixelRect PreviewRectValue() const;
    // What the preview shows (320 x 200).
    QImage PreviewImage() const { return preview_; }

    // The output, set by OK: the fitted picture the preview shows, in the game palette.
    const std::optional<Dib>& ImportedDIB() const { return importedDIB_; }

protected:
    // The dialog may be made larger: the preview grows, the controls right of it and below it
    // move on, and the preview's picture is shown at the largest whole zoom that fits.
    void resizeEvent(QResizeEvent* event) override;

private:
    const TTexture& replaceTarget_;
    // The session's mapping: the preview of each change of the fields maps through it.
    PaletteMapping& mapping_;
    Dialogs& dialogs_;
    RgbPicture importBitmap_;
    // The picture of the fields' choice, fitted and in the game palette: drawn by DrawPreview,
    // stored by OK.
    FittedImport fitted_;
    QImage preview_;
    std::optional<Dib> importedDIB_;

    SpinEdit* xOfsSpin_ = nullptr;
    SpinEdit* yOfsSpin_ = nullptr;
    SpinEdit* xSpin_ = nullptr;
    SpinEdit* ySpin_ = nullptr;
    QPushButton* stretchBtn_ = nullptr;
    QLabel* importBmp_ = nullptr;
    QLabel* offScreenSize_ = nullptr;
    QLabel* oldBitmapSize_ = nullptr;
    QLabel* lblPastEdge_ = nullptr; // shown while the cut-out reaches past the picture's edge
    std::vector<QToolButton*> offsetArrows_; // enabled with the offsets
    QFrame* previewArea_ = nullptr;
    QFrame* previewFrame_ = nullptr;
    // Every control's place at the dialog's least size, which resizeEvent moves from.
    std::vector<std::pair<QWidget*, QRect>> leastPlaces_;

    void BuildControls();
    SpinEdit* AddSpin(const char* name, int minimum, int maximum, const QRect& place);
    // A large arrow beside `field` that steps it one pixel the arrow's way, ten with Shift.
    QToolButton* AddArrow(const char* name, Arrow direction, SpinEdit* field, int left, int top);
    void SpinChange(SpinEdit* spin);
    void DrawPreview();
    // The preview's picture at the zoom its grown area allows.
    void ShowPreview();
    void UpdateOffsetControls(bool stretched);
};

} // namespace quorvel
