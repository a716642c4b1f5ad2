// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/StartPage.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

// Builds the whole page in the constructor; afterwards only the recent list changes. The page
// opens nothing itself: a click on the button leaves as OpenRequested, and an activated list entry
// as RecentChosen. SetRecentFiles refills the list and shows or hides it together with its title.
// The constructor ends by calling it without files, so both start hidden.
StartPage::StartPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("startPage"));
    auto* title = new QLabel(QStringLiteral("No resource file is open."), this);
    title->setObjectName(QStringLiteral("startTitle"));
    QFont large = title->font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    large.setBold(true);
    title->setFont(large);

    open_ = new QPushButton(QStringLiteral("&Open a resource file... (Ctrl+O)"), this);
    open_->setObjectName(QStringLiteral("startOpen"));
    open_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(open_, &QPushButton::clicked, this, &StartPage::OpenRequested);

    auto* recentTitle = new QLabel(QStringLiteral("Recent files:"), this);
    recentTitle->setObjectName(QStringLiteral("startRecentTitle"));
    recentTitle_ = recentTitle;
    recent_ = new QListWidget(this);
    recent_->setObjectName(QStringLiteral("startRecent"));
    recentTitle->setBuddy(recent_);
    // The item's text is sent as the path, so the entries must hold the full, unshortened path.
    connect(recent_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit RecentChosen(item->text()); });

    auto* hint = new QLabel(QString::fromLatin1(GameFilesHint), this);
    hint->setObjectName(QStringLiteral("startHint"));
    hint->setWordWrap(true);
    hint->setTextFormat(Qt::PlainText);

    // The page's parts stand together at the top, no wider than a page of text.
    auto* content = new QWidget(this);
    content->setMaximumWidth(720);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(title);
    column->addWidget(open_);
    column->addWidget(recentTitle);
    column->addWidget(recent_);
    column->addWidget(hint);
    for (QWidget* part : {static_cast<QWidget*>(title), static_cast<QWidget*>(open_), recentTitle_,
                          static_cast<QWidget*>(recent_), static_cast<QWidget*>(hint)}) {
        part->setParent(content);
    }
    // The list is still empty here, so sizeHintForRow(0) gives -1 and the second form sets the
    // height: nine text lines plus 8 pixels, 152 for a font 16 pixels high.
    recent_->setMaximumHeight(recent_->sizeHintForRow(0) > 0 ? recent_->sizeHintForRow(0) * 9
                                                             : 9 * fontMetrics().height() + 8);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 24, 24, 24);
    // The alignment keeps the content from being stretched over the page; the stretch below takes
    // the spare height.
    page->addWidget(content, 0, Qt::AlignHCenter | Qt::AlignTop);
    page->addStretch(1);
    SetRecentFiles({});
}

void StartPage::SetRecentFiles(const std::vector<std::string>& files) {
    recent_->clear();
    for (const std::string& file : files) {
        recent_->addItem(QString::fromStdString(file));
    }
    recentTitle_->setVisible(!files.empty());
    recent_->setVisible(!files.empty());
    if (!files.empty()) {
        // With a current row, the keyboard can activate the first entry as soon as the list has
        // the focus.
        recent_->setCurrentRow(0);
    }
}

} // namespace quorvel
