// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/editor/ui/images/ManagerWorld.h"

#include "picture/PictureFile.h"
#include "testkit/ImageFixtures.h"

#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

namespace quorvel::testing {

std::vector<std::uint8_t> PaletteColourBmp(const ColorTable& colors, int width, int height) {
    RgbPicture picture;
    picture.Width = width;
    picture.Height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.Pixels.push_back(colors[std::size_t((x + 3 * y) % 250)]);
        }
    }
    return RgbPictureBmp(picture);
}

RgbPicture ImportPictureOf(const std::string& path) {
    return *ReadImportPicture(ReadFile(path));
}

namespace {

QString Plain(QString text) {
    return text.remove('&');
}

bool Fits(const QWidget* widget, int textWidth, int textHeight) {
    return textWidth <= widget->width() && textHeight <= widget->height();
}

} // namespace

QStringList ClippedTexts(QWidget* window) {
    QStringList clipped;
    const auto outside = [window](const QWidget* w) {
        const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
        return !window->rect().contains(inWindow);
    };
    // What is not shown cannot be cut: a panel's category group lives in the side panel's
    // place.
    const auto hidden = [window](const QWidget* w) { return !w->isVisibleTo(window); };
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->text().isEmpty() && !hidden(label) &&
            (!Fits(label, label->sizeHint().width(), label->sizeHint().height()) ||
             outside(label))) {
            clipped << label->text();
        }
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (qobject_cast<const QLineEdit*>(button->parentWidget()) || hidden(button)) {
            continue; // a line edit's own clear button: an icon, sized by the line edit
        }
        const bool pushButton = qobject_cast<const QPushButton*>(button) != nullptr;
        // A push button's text needs its width and a little margin on each side; check boxes
        // and radio buttons their whole size hint (indicator and text).
        const int need = pushButton
                             ? button->fontMetrics().horizontalAdvance(Plain(button->text())) + 8
                             : button->sizeHint().width();
        const int needHeight =
            pushButton ? button->fontMetrics().height() + 4 : button->sizeHint().height();
        if (!Fits(button, need, needHeight) || outside(button)) {
            clipped << QStringLiteral("%1 (%2 x %3 for %4 x %5)")
                           .arg(button->text())
                           .arg(button->width())
                           .arg(button->height())
                           .arg(need)
                           .arg(needHeight);
        }
    }
    for (const QGroupBox* group : window->findChildren<QGroupBox*>()) {
        if (hidden(group)) {
            continue;
        }
        for (const QWidget* child : group->findChildren<QWidget*>()) {
            if (!group->rect().contains(child->geometry())) {
                clipped << QStringLiteral("%1 in %2").arg(child->objectName(), group->title());
            }
        }
    }
    for (const QSpinBox* spin : window->findChildren<QSpinBox*>()) {
        const QLineEdit* edit = spin->findChild<QLineEdit*>();
        // The field's largest value, and at least the three digits of the sizes' 320.
        const QString widest = QString::number(std::max(spin->maximum(), 320));
        if (edit && edit->fontMetrics().horizontalAdvance(widest) > edit->width()) {
            clipped << spin->objectName();
        }
    }
    return clipped;
}

} // namespace quorvel::testing
