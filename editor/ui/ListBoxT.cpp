/*
 * Draws list rows as columns split at tab characters. The list turns its stops and its font into a
 * pixel layout, and the delegate it installs on itself reads that layout afresh for every paint
 * and size request. A change of stops, font or style therefore has to go through UpdateLayout,
 * which recomputes the layout and has the view ask for its sizes again. Painting, size hints and
 * ColumnPositionsOf share the same two steps, widths first and then positions, so titles placed by
 * the query stand over the drawn columns.
 */
#include "editor/ui/ListBoxT.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace quorvel {

namespace {

// The horizontal gap between a row's edge and its text.
int TextMargin(const QWidget* widget) {
    // The inset Qt's common style gives item text: the focus frame's margin plus one pixel.
    return widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

std::vector<int> ColumnWidths(const QStringList& columns, const QFontMetrics& metrics) {
    std::vector<int> widths;
    for (const QString& c : columns) {
        widths.push_back(metrics.horizontalAdvance(c));
    }
    return widths;
}

// Paints the row as the list would, then its columns at the list's tab stops.
class TabbedRowDelegate : public QStyledItemDelegate {
public:
    explicit TabbedRowDelegate(TListBoxTabs* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The style gets the row without its text, so it draws background, selection and focus
        // while the text is painted once, column by column, below.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const QStringList columns = text.split(QLatin1Char('\t'));
        const std::vector<int> positions =
            ColumnPositions(ColumnWidths(columns, opt.fontMetrics), list_->Layout());
        const QPalette::ColorRole role =
            (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        const int left = opt.rect.left() + TextMargin(list_);
        painter->save();
        painter->setFont(opt.font);
        // The Active group is used whatever the state of the window, so the text colour does not
        // change when the list loses the focus.
        painter->setPen(opt.palette.color(QPalette::Active, role));
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QRect cell(left + positions[static_cast<std::size_t>(i)], opt.rect.top(),
                             opt.fontMetrics.horizontalAdvance(columns[i]) + 1, opt.rect.height());
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              columns[i]);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QStringList columns = index.data(Qt::DisplayRole).toString().split('\t');
        const auto widths = ColumnWidths(columns, option.fontMetrics);
        const auto positions = ColumnPositions(widths, list_->Layout());
        if (!positions.empty()) {
            // The last column's start, its text and a margin on both sides: a start of 120, a text
            // of 30 and a margin of 3 give 156.
            size.setWidth(positions.back() + widths.back() + 2 * TextMargin(list_));
        }
        return size;
    }

private:
    TListBoxTabs* list_;
};

} // namespace

TListBoxTabs::TListBoxTabs(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new TabbedRowDelegate(this));
    setUniformItemSizes(true);
    // Gives the delegate a valid layout before any stops are set.
    UpdateLayout();
}

void TListBoxTabs::SetTabStops(const std::vector<std::int16_t>& stops) {
    dialogUnitStops_.assign(stops.begin(), stops.end());
    UpdateLayout();
}

int TListBoxTabs::TextLeft() const {
    return frameWidth() + viewportMargins().left() + TextMargin(this);
}

std::vector<int> TListBoxTabs::ColumnPositionsOf(const QString& rowText) const {
    return ColumnPositions(ColumnWidths(rowText.split('\t'), fontMetrics()), layout_);
}

void TListBoxTabs::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    // Stops are kept in dialog units, so their pixel places hold for one font only.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        UpdateLayout();
    }
}

void TListBoxTabs::UpdateLayout() {
    const QFontMetrics metrics = fontMetrics();
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    layout_ = MakeTabLayout(dialogUnitStops_, DialogBaseUnitFromAlphabet(alphabet),
                            metrics.averageCharWidth());
    // Column places feed the size hints as well as the painting, so the items are laid out again
    // before the repaint.
    doItemsLayout();
    viewport()->update();
}

} // namespace quorvel
