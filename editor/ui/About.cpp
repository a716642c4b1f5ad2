// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/About.h"

#include "editor/ui/Artwork.h"
#include "editor/ui/HelpWindow.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace quorvel {

AboutBox::AboutBox(const std::string& paletteLine, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setPixmap(AboutPicture());
    picture->setFrameShape(QFrame::Box);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("infoPanel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(ProgramIcon().pixmap(32, 32));

    auto* name = new QLabel(QStringLiteral("Quorvel"), panel);
    name->setObjectName(QStringLiteral("name"));
    auto* version = new QLabel(QStringLiteral("Version " QUORVEL_VERSION_TEXT), panel);
    version->setObjectName(QStringLiteral("version"));
    auto* licence =
        new QLabel(QStringLiteral("Licensed under the GNU GPL version 3 or later"), panel);
    licence->setObjectName(QStringLiteral("licence"));

    auto* palette = new QLabel(QString::fromStdString(paletteLine), panel);
    palette->setObjectName(QStringLiteral("palette"));
    palette->setTextFormat(Qt::PlainText);
    QFont plain = font();
    plain.setBold(false);
    palette->setFont(plain);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(version);
    texts->addWidget(licence);
    texts->addWidget(palette);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(12, 10, 16, 10);
    panelLayout->setSpacing(12);
    panelLayout->addWidget(icon, 0, Qt::AlignTop);
    panelLayout->addLayout(texts, 1);

    auto* button = new QPushButton(QStringLiteral("&Ok"), this);
    button->setObjectName(QStringLiteral("btnOk"));
    // Default and cancel button: Enter and Escape both close the box.
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &QDialog::accept);

    auto* right = new QVBoxLayout;
    right->addWidget(panel);
    right->addStretch(1);
    right->addWidget(button, 0, Qt::AlignHCenter);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(picture, 0, Qt::AlignTop);
    layout->addLayout(right);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    InstallHelpKey(this, HelpAbout);

    // Centred on the screen, not on the window that opened it.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
}

} // namespace quorvel
