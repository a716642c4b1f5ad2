// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/images/ImportDialog.h"

#include "common/TextRoutines.h"
#include "editor/core/images/ImportSize.h"
#include "editor/ui/HelpWindow.h"
#include "editor/ui/ManagerWindow.h"
#include "editor/ui/images/FormScale.h"
#include "editor/ui/images/QtPictures.h"
#include "picture/ImportPreview.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <algorithm>

namespace quorvel {

namespace {

constexpr int ClientWidth = 449;
constexpr int ClientHeight = 369;
constexpr int PreviewWidth = 320;
constexpr int PreviewHeight = 200;
constexpr int FieldChars = 3;
constexpr int ArrowSize = 32;
constexpr int ArrowIconSize = 24;
// An arrow with Shift steps this many pixels.
constexpr int ShiftStep = 10;
// The value labels stand at least this far right of their captions.
constexpr int ValueGap = 6;

// The arrow that marks which way a button moves a value, as large as a 32 x 32 button's frame
// leaves room for.
QPixmap ArrowIcon(Arrow direction) {
    QPixmap pixmap(ArrowIconSize, ArrowIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    // Pointing right, around its centre (0, 0); turned for the other directions.
    const QPolygon shape({QPoint(-12, -4), QPoint(2, -4), QPoint(2, -11), QPoint(12, 0),
                          QPoint(2, 11), QPoint(2, 4), QPoint(-12, 4)});
    painter.translate(ArrowIconSize / 2, ArrowIconSize / 2);
    const int angle = direction == Arrow::Right  ? 0
                      : direction == Arrow::Down ? 90
                      : direction == Arrow::Left ? 180
                                                 : 270;
    painter.rotate(angle);
    painter.drawPolygon(shape);
    return pixmap;
}

// The digits of the largest value a field takes.
int DigitsOf(int value) {
    return static_cast<int>(QString::number(value).size());
}

QLabel* AddLabel(QWidget* parent, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QString SizeText(std::int32_t width, std::int32_t height) {
    return QString::fromStdString(IntToText(width) + " x " + IntToText(height));
}

} // namespace

SpinEdit::SpinEdit(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    setRange(minimum, maximum);
    // An offset into a large picture takes more digits than the sizes' three.
    lineEdit()->setMaxLength(std::max(FieldChars, DigitsOf(maximum)));
    // After the spin box has taken the text in: it reports a change of value only, and a
    // text that clamps to the value shown must still be written back.
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::FieldEdited);
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        if (text().isEmpty()) {
            lineEdit()->setText(QString::number(this->minimum()));
        }
    });
}

int SpinEdit::FieldValue() const {
    return valueFromText(text());
}

void SpinEdit::Step(int step) {
    const QString value = QString::number(std::clamp(FieldValue() + step, minimum(), maximum()));
    if (text() != value) {
        lineEdit()->setText(value);
    }
}

void SpinEdit::WriteBack() {
    const QString shown = text();
    const QString value = QString::number(FieldValue());
    if (!shown.isEmpty() && shown != value) {
        lineEdit()->setText(value);
    }
}

QValidator::State SpinEdit::validate(QString& input, int&) const {
    // Whatever fits the field is taken; the change handler clamps it.
    return input.size() <= lineEdit()->maxLength() ? QValidator::Acceptable : QValidator::Invalid;
}

int SpinEdit::valueFromText(const QString& text) const {
    return SpinValueFromText(text.toStdString(), minimum(), maximum());
}

void SpinEdit::fixup(QString& input) const {
    input = QString::number(valueFromText(input));
}

ImportDialog::ImportDialog(RgbPicture importBitmap, const TTexture& replaceTarget,
                           const PaletteInUse& palette, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), replaceTarget_(replaceTarget), mapping_(MappingOf(palette)),
      dialogs_(dialogs), importBitmap_(std::move(importBitmap)) {
    BuildControls();
    offScreenSize_->setText(SizeText(importBitmap_.Width, importBitmap_.Height));
    offScreenSize_->adjustSize();
    oldBitmapSize_->setText(SizeText(replaceTarget_.Width, replaceTarget_.Height));
    oldBitmapSize_->adjustSize();
    {
        const QSignalBlocker x(xSpin_);
        const QSignalBlocker y(ySpin_);
        xSpin_->setValue(replaceTarget_.Width); // the fields clamp: 255 high proposes 200
        ySpin_->setValue(replaceTarget_.Height);
    }
    stretchBtn_->setChecked(true);
    UpdateOffsetControls(true);
    DrawPreview();
}

void ImportDialog::BuildControls() {
    SetUpManagerWindow(*this, QStringLiteral("ImportDialog"), QStringLiteral("Imported bitmap"),
                       HelpImageManager);
    const FormScale scale(font());

    auto* previewArea = new QFrame(this);
    previewArea_ = previewArea;
    previewArea->setObjectName(QStringLiteral("previewArea"));
    previewArea->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The preview keeps its pixels: only its place follows the font.
    previewArea->setGeometry(scale(63), scale(40), 324, 204);
    auto* previewFrame = new QFrame(previewArea);
    previewFrame_ = previewFrame;
    previewFrame->setObjectName(QStringLiteral("previewFrame"));
    previewFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    previewFrame->setGeometry(1, 1, 322, 202);
    importBmp_ = new QLabel(previewFrame);
    importBmp_->setAlignment(Qt::AlignCenter);
    importBmp_->setObjectName(QStringLiteral("importBmp"));
    importBmp_->setGeometry(1, 1, PreviewWidth, PreviewHeight);

    QFont small = font();
    small.setPointSize(7);
    const auto smallLabel = [&](const char* text, int left, int top) {
        AddLabel(this, QString::fromLatin1(text), left, top)->setFont(small);
    };

    // A cut-out may start at any pixel of the picture, however large.
    xOfsSpin_ = AddSpin("xOfsSpin", 0, std::max(importBitmap_.Width - 1, 0), scale(104, 8, 49, 22));
    smallLabel("X offset", scale(200), scale(12));
    yOfsSpin_ = AddSpin("yOfsSpin", 0, std::max(importBitmap_.Height - 1, 0), scale(8, 80, 49, 22));
    smallLabel("Y offset", scale(10), scale(152));
    const FitLimits limits = FitLimitsOf(replaceTarget_.Header.Layout);
    xSpin_ = AddSpin("xSpin", 1, limits.Width, scale(200, 252, 49, 22));
    smallLabel("Width", scale(296), scale(256));
    ySpin_ = AddSpin("ySpin", 1, limits.Height, scale(392, 128, 49, 22));
    smallLabel("Height", scale(400), scale(200));
    // Left and up make a value smaller, right and down larger.
    offsetArrows_ = {AddArrow("xOfsLeft", Arrow::Left, xOfsSpin_, scale(64), scale(2)),
                     AddArrow("xOfsRight", Arrow::Right, xOfsSpin_, scale(160), scale(2)),
                     AddArrow("yOfsUp", Arrow::Up, yOfsSpin_, scale(15), scale(40)),
                     AddArrow("yOfsDown", Arrow::Down, yOfsSpin_, scale(16), scale(112))};
    AddArrow("xLeft", Arrow::Left, xSpin_, scale(160), scale(246));
    AddArrow("xRight", Arrow::Right, xSpin_, scale(256), scale(246));
    AddArrow("yUp", Arrow::Up, ySpin_, scale(399), scale(88));
    AddArrow("yDown", Arrow::Down, ySpin_, scale(400), scale(160));
    connect(xSpin_, &SpinEdit::FieldEdited, this, &ImportDialog::XSpinChange);
    connect(ySpin_, &SpinEdit::FieldEdited, this, &ImportDialog::YSpinChange);
    connect(xOfsSpin_, &SpinEdit::FieldEdited, this, &ImportDialog::XOfsSpinChange);
    connect(yOfsSpin_, &SpinEdit::FieldEdited, this, &ImportDialog::YOfsSpinChange);

    stretchBtn_ = new QPushButton(QStringLiteral("Stretch"), this);
    stretchBtn_->setObjectName(QStringLiteral("stretchBtn"));
    stretchBtn_->setCheckable(true);
    stretchBtn_->setAutoDefault(false);
    stretchBtn_->setGeometry(scale(304, 291, 81, 25));
    // Most styles draw a pressed toggle barely darker than a released one: pressed, it is
    // filled with the selection colour inside a dark frame.
    stretchBtn_->setStyleSheet(QStringLiteral(
        "QPushButton:checked { background-color: palette(highlight); color: "
        "palette(highlighted-text); border: 2px solid palette(shadow); border-radius: 3px; }"));
    connect(stretchBtn_, &QPushButton::clicked, this, &ImportDialog::StretchBtnClick);

    const QLabel* imported =
        AddLabel(this, QStringLiteral("Imported bitmap size:"), scale(64), scale(288));
    const QLabel* original =
        AddLabel(this, QStringLiteral("Original bitmap size:"), scale(64), scale(304));
    const int valueLeft = std::max(
        {192, imported->geometry().right() + ValueGap, original->geometry().right() + ValueGap});
    offScreenSize_ = AddLabel(this, QString(), valueLeft, scale(288));
    offScreenSize_->setObjectName(QStringLiteral("offScreenSize"));
    oldBitmapSize_ = AddLabel(this, QString(), valueLeft, scale(304));
    oldBitmapSize_->setObjectName(QStringLiteral("oldBitmapSize"));
    lblPastEdge_ =
        AddLabel(this, QStringLiteral("The part outside the picture becomes transparent."),
                 scale(64), scale(320));
    lblPastEdge_->setObjectName(QStringLiteral("lblPastEdge"));
    lblPastEdge_->hide();

    auto* btnOk = MakeButton(this, "btnOk", "&Ok");
    btnOk->setGeometry(scale(136, 336, 81, 25));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &ImportDialog::BtnOkClick);
    auto* btnCancel = MakeButton(this, "btnCancel", "&Cancel");
    btnCancel->setGeometry(scale(232, 336, 81, 25));
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    setMinimumSize(scale(ClientWidth), scale(ClientHeight));
    resize(minimumSize());
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        leastPlaces_.emplace_back(child, child->geometry());
    }
    CentreOnScreen(*this);
}

QToolButton* ImportDialog::AddArrow(const char* name, Arrow direction, SpinEdit* field, int left,
                                    int top) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(ArrowIcon(direction)));
    button->setIconSize(QSize(ArrowIconSize, ArrowIconSize));
    button->setAutoRaise(true);
    // Held down, it steps on as a spin box's own arrows do.
    button->setAutoRepeat(true);
    // The typing stays in the field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(left, top, ArrowSize, ArrowSize);
    const int sign = direction == Arrow::Left || direction == Arrow::Up ? -1 : 1;
    button->setToolTip(sign < 0 ? QStringLiteral("One pixel less (with Shift: ten)")
                                : QStringLiteral("One pixel more (with Shift: ten)"));
    connect(button, &QToolButton::clicked, this, [field, sign] {
        // Shift as it is at each step: pressing or releasing it while the button is held down
        // changes the steps that follow.
        const bool shift = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
        field->Step(sign * (shift ? ShiftStep : 1));
    });
    return button;
}

SpinEdit* ImportDialog::AddSpin(const char* name, int minimum, int maximum, const QRect& place) {
    auto* spin = new SpinEdit(minimum, maximum, this);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setGeometry(place);
    // A field for an offset into a picture thousands of pixels large needs room for its digits.
    spin->resize(std::max(place.width(), spin->sizeHint().width()), place.height());
    return spin;
}

void ImportDialog::XSpinChange() {
    SpinChange(xSpin_);
}

void ImportDialog::YSpinChange() {
    SpinChange(ySpin_);
}

void ImportDialog::XOfsSpinChange() {
    SpinChange(xOfsSpin_);
}

void ImportDialog::YOfsSpinChange() {
    SpinChange(yOfsSpin_);
}

void ImportDialog::SpinChange(SpinEdit* spin) {
    spin->WriteBack();
    DrawPreview();
}

void ImportDialog::StretchBtnClick() {
    UpdateOffsetControls(stretchBtn_->isChecked());
    DrawPreview();
}

void ImportDialog::BtnOkClick() {
    // The picture shown is the one stored: it was fitted for the preview of the fields' choice.
    if (const auto refused = RefusedImportWidthText(fitted_.Choice.Width, replaceTarget_)) {
        dialogs_.MessageDlg(
            MessageRequest{*refused, MsgType::Error, {MsgButton::OK}, HelpImageManager});
        return;
    }
    importedDIB_ = fitted_.Stored;
    accept();
}

FitChoice ImportDialog::Choice() const {
    FitChoice choice;
    choice.Width = xSpin_->FieldValue();
    choice.Height = ySpin_->FieldValue();
    choice.Stretched = stretchBtn_->isChecked();
    choice.XOffset = xOfsSpin_->FieldValue();
    choice.YOffset = yOfsSpin_->FieldValue();
    return choice;
}

PixelRect ImportDialog::SourceRectValue() const {
    return SourceRect(importBitmap_.Width, importBitmap_.Height, Choice());
}

PixelRect ImportDialog::PreviewRectValue() const {
    return PreviewRect(Choice());
}

void ImportDialog::DrawPreview() {
    // Fitted and mapped here, once per change of the fields: the preview shows the stored pixels'
    // transparency, and OK takes the picture as it is.
    fitted_ = FitImportedPicture(importBitmap_, Choice(), mapping_);
    preview_ = RgbPictureToImage(ImportPreview(fitted_));
    lblPastEdge_->setVisible(!fitted_.PastEdge.empty());
    ShowPreview();
}

void ImportDialog::ShowPreview() {
    const int zoom = std::max(
        1, std::min(importBmp_->width() / PreviewWidth, importBmp_->height() / PreviewHeight));
    const QImage shown = zoom == 1 ? preview_
                                   : preview_.scaled(preview_.size() * zoom, Qt::KeepAspectRatio,
                                                     Qt::FastTransformation);
    importBmp_->setPixmap(QPixmap::fromImage(shown));
}

void ImportDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (leastPlaces_.empty()) {
        return;
    }
    const int dx = std::max(0, width() - minimumWidth());
    const int dy = std::max(0, height() - minimumHeight());
    QRect preview;
    for (const auto& [child, place] : leastPlaces_) {
        if (child == previewArea_) {
            preview = place;
        }
    }
    // A control right of the preview or below it moves by the growth; one beside its middle (the
    // fields and arrows that belong to one side) by half of it, so that it stays centred there.
    for (const auto& [child, place] : leastPlaces_) {
        if (child == previewArea_) {
            child->setGeometry(place.adjusted(0, 0, dx, dy));
            continue;
        }
        const bool right = place.left() > preview.right();
        const bool below = place.top() > preview.bottom();
        const bool besideRows =
            place.center().y() > preview.top() && place.center().y() < preview.bottom();
        const bool besideColumns =
            place.center().x() > preview.left() && place.center().x() < preview.right();
        const int x = right ? dx : besideColumns ? dx / 2 : 0;
        const int y = below ? dy : besideRows ? dy / 2 : 0;
        child->move(place.topLeft() + QPoint(x, y));
    }
    previewFrame_->setGeometry(1, 1, 322 + dx, 202 + dy);
    importBmp_->setGeometry(1, 1, PreviewWidth + dx, PreviewHeight + dy);
    ShowPreview();
}

void ImportDialog::UpdateOffsetControls(bool stretched) {
    for (QToolButton* arrow : offsetArrows_) {
        arrow->setEnabled(!stretched);
    }
    for (SpinEdit* spin : {xOfsSpin_, yOfsSpin_}) {
        spin->setEnabled(!stretched);
        QPalette colors = spin->palette();
        colors.setColor(QPalette::Base, stretched ? colors.color(QPalette::Button)
                                                  : QApplication::palette().color(QPalette::Base));
        spin->setPalette(colors);
    }
}

} // namespace quorvel
