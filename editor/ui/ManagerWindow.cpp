// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/ManagerWindow.h"

#include "editor/core/ListFilter.h"
#include "editor/ui/HelpWindow.h"
#include "editor/ui/TabbedListBox.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

namespace quorvel {

// A history handed in is used but not owned, so it has to outlive this object; without one, the
// object makes its own and owns it. history_ reads own_.get(), which needs own_ to be initialised
// first, and members are initialised in the order the class declares them.
ManagerHistory::ManagerHistory(ReplacementHistory* shared)
    : own_(shared ? nullptr : std::make_unique<ReplacementHistory>()),
      history_(shared ? shared : own_.get()) {}

// An index is built only when the setup brings none, and only then is setup.data dereferenced, so
// one of the two must be set.
ManagerDescriptions::ManagerDescriptions(const ManagerSetup& setup)
    : own_(setup.descriptions ? nullptr : std::make_unique<DescriptionIndex>(*setup.data)),
      index_(setup.descriptions ? setup.descriptions : own_.get()) {}

void SetUpManagerWindow(QDialog& window, const QString& objectName, const QString& caption,
                        int helpContext) {
    window.setObjectName(objectName);
    window.setWindowTitle(caption);
    // CustomizeWindowHint drops the default title bar hints, leaving just those listed here; there
    // is no minimize button. setWindowFlags hides a window that is already showing, so this
    // belongs before the first show.
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint);
    // Starting from the window's own font keeps its family and size. Child widgets inherit the
    // bold weight unless they set a font themselves.
    QFont bold = window.font();
    bold.setBold(true);
    window.setFont(bold);
    InstallHelpKey(&window, helpContext);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The id of a button is its caption's index: three captions get 0, 1 and 2, and the last button
// gets allId, which must differ from these and from -1, for which QButtonGroup picks an id itself.
// No button is checked here.
QGroupBox* MakeShowGroup(QWidget* parent, std::span<const char* const> captions, int allId,
                         QButtonGroup* items) {
    auto* group = new QGroupBox(QStringLiteral("Show:"), parent);
    group->setObjectName(QStringLiteral("grpShow"));
    auto* column = new QVBoxLayout(group);
    column->setSpacing(0);
    const auto add = [&](const char* caption, int id) {
        auto* item = new QRadioButton(QString::fromLatin1(caption), group);
        item->setObjectName(QStringLiteral("grpShowItem%1").arg(id));
        items->addButton(item, id);
        column->addWidget(item);
    };
    for (std::size_t i = 0; i < captions.size(); ++i) {
        add(captions[i], static_cast<int>(i));
    }
    add(AllCategoriesCaption, allId);
    return group;
}

std::vector<QLabel*> MakeColumnTitles(QWidget* parent, std::span<const char* const> titles) {
    std::vector<QLabel*> labels;
    for (const char* title : titles) {
        auto* label = new QLabel(QString::fromLatin1(title), parent);
        label->setObjectName(QStringLiteral("title") + QString::fromLatin1(title).remove('-'));
        labels.push_back(label);
    }
    return labels;
}

QWidget* MakeTitleRow(QWidget* parent, std::span<const char* const> titles,
                      const TabbedListBox& list, std::vector<QLabel*>& labels) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("columnTitles"));
    labels = MakeColumnTitles(row, titles);
    // The row stands right above the list, left edges aligned: a title starts where its column's
    // text does.
    const std::vector<int> stops = list.TabStopPixels();
    // The labels are placed by hand, without a layout. With a text left of 4 and stops at 60 and
    // 120, the titles start at 0, 64 and 124. Each title after the first needs a stop, or at()
    // throws.
    int height = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        QLabel* label = labels[i];
        label->adjustSize();
        const int left = i == 0 ? 0 : list.TextLeft() + stops.at(i - 1);
        label->move(left, 0);
        height = std::max(height, label->height());
    }
    // Without a layout the row has no height of its own to offer, so it takes that of the tallest
    // title.
    row->setFixedHeight(height);
    row->setMinimumWidth(0);
    return row;
}

namespace {

// Passes a left click on one of the titles on as its column.
class TitleClicks : public QObject {
public:
    // The labels' parent owns the filter, which therefore lives as long as the row they stand in.
    // The list must not be empty, as front() is read here.
    TitleClicks(const std::vector<QLabel*>& labels, std::function<void(int)> clicked)
        : QObject(labels.front()->parent()), labels_(labels), clicked_(std::move(clicked)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The type is tested before the cast, since other events are not mouse events. A handled
        // click returns true and goes no further to the label.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            const auto at = std::find(labels_.begin(), labels_.end(), watched);
            if (at != labels_.end()) {
                clicked_(static_cast<int>(at - labels_.begin()));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::vector<QLabel*> labels_;
    std::function<void(int)> clicked_;
};

} // namespace

void MakeTitlesSortable(const std::vector<QLabel*>& labels,
                        std::function<void(int column)> clicked) {
    if (labels.empty()) {
        return;
    }
    auto* clicks = new TitleClicks(labels, std::move(clicked));
    for (QLabel* label : labels) {
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(QStringLiteral("Sort by this column; click again for the reverse order"));
        label->installEventFilter(clicks);
    }
}

// Each text is rebuilt from titles, so the mark of an earlier sort disappears without being looked
// for. A sort.column outside the titles leaves them all unmarked.
void ShowSortMark(const std::vector<QLabel*>& labels, std::span<const char* const> titles,
                  ListSort sort) {
    for (std::size_t i = 0; i < labels.size() && i < titles.size(); ++i) {
        QString text = QString::fromLatin1(titles[i]);
        if (sort.column == static_cast<int>(i)) {
            text += sort.descending ? QStringLiteral(" \u25BC") : QStringLiteral(" \u25B2");
        }
        labels[i]->setText(text);
        labels[i]->adjustSize();
    }
}

// The width that shows the columns up to lastColumn, taking that column to be as wide as its
// title. With a text left of 4, a stop at 120, a title of 50 and a scroll bar of 16 it is 8 + 120
// + 50 + 16 = 194.
int ListWidthForColumns(const TabbedListBox& list, const std::vector<QLabel*>& titles,
                        std::size_t lastColumn) {
    const int stop = lastColumn == 0 ? 0 : list.TabStopPixels().at(lastColumn - 1);
    return list.TextLeft() * 2 + stop + titles.at(lastColumn)->sizeHint().width() +
           list.verticalScrollBar()->sizeHint().width();
}

QWidget* MakeButtonRow(QWidget* parent, std::initializer_list<QWidget*> controls) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* control : controls) {
        layout->addWidget(control);
    }
    // The stretch takes up the spare width, keeping the controls together at the left.
    layout->addStretch(1);
    return row;
}

void CentreOnScreen(QWidget& window) {
    if (const QScreen* screen = window.screen()) {
        // The size must be final before this call. A window of 800 by 600 in an available area of
        // 1920 by 1040 at the origin moves to 560, 220.
        QRect frame(QPoint(0, 0), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

QSplitter* MakeSidesSplitter(QWidget& panel, const QString& splitterName, QWidget* listSide,
                             QWidget* previewSide) {
    auto* splitter = new QSplitter(Qt::Horizontal, &panel);
    splitter->setObjectName(splitterName);
    splitter->addWidget(listSide);
    splitter->addWidget(previewSide);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    // The splitter shares out its real width in proportion to these sizes, so equal numbers give
    // equal halves; the equal stretch factors share later resizing evenly too.
    splitter->setSizes({1000, 1000});
    // The panel must not have a layout yet, because Qt refuses a second one.
    auto* whole = new QVBoxLayout(&panel);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(splitter);
    return splitter;
}

} // namespace quorvel
