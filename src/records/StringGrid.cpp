/*
 * Implements the string grid widget on top of a GridModel. The constructor routes the model's
 * style roles to styleRole and styleRoles, installs a delegate that draws unelided text, and
 * listens to the model's about-to-change signals so that doItemsLayout can tell an append at the
 * end apart from any other change. Cell colours and icons come from an optional style hook, and
 * fixedFirstColumn_ adds a button-coloured column 0 as a fallback. Grid rows are view rows plus
 * one in every selection call and in cellSelected. An accessibility factory, installed once per
 * process, gives hidden grids a childless table interface, and show and hide events drop whichever
 * interface no longer fits.
 */
#include "records/StringGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

// Draws a cell as a string grid does: the text 2 pixels from the left edge,
// clipped rather than shortened with an ellipsis, so a column sized to its
// widest text (plus a small margin) shows every text whole.
class StringGridDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Works on a copy with the text taken out, so the style draws the background, selection,
        // focus and any icon but no text; the text is drawn last, by hand.
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QString text = o.text;
        o.text.clear();
        const QWidget *widget = o.widget;
        // An option without a widget falls back to the application's style.
        QStyle *style = widget ? widget->style() : QApplication::style();
        // An icon with a place of its own is drawn there, over the background.
        QIcon placed;
        QRect placedRect;
        // A position from IconPositionRole is relative to the cell: a cell at (100,40) with
        // position (3,2) and a 16x16 decoration size gives the rect (103,42,16,16). Taking the
        // icon out of the option keeps the style from drawing it a second time at its own place.
        if (o.features & QStyleOptionViewItem::HasDecoration) {
            const QVariant at = index.data(StringGrid::IconPositionRole);
            if (at.isValid()) {
                placed = o.icon;
                placedRect = QRect(o.rect.topLeft() + at.toPoint(), o.decorationSize);
                o.icon = QIcon();
                o.features &= ~QStyleOptionViewItem::HasDecoration;
            }
        }
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);
        // The text box starts TextMargin pixels in from the left edge and ends 1 pixel short of
        // the right edge.
        QRect area = o.rect.adjusted(TextMargin, 0, -1, 0);
        if (!placed.isNull()) {
            placed.paint(painter, placedRect);
            // An icon at or left of the text's start pushes the text after it. With the area
            // starting at 102 and a 16-wide icon at x 100, the icon's right edge is 115, so the
            // text starts at 118. An icon further right cuts the text off 1 pixel before the icon.
            if (placedRect.left() <= area.left())
                area.setLeft(placedRect.right() + 1 + TextMargin);
            else
                area.setRight(std::min(area.right(), placedRect.left() - 1));
        } else if (o.features & QStyleOptionViewItem::HasDecoration) {
            // An icon placed by the style moves the text to TextMargin past the decoration rect
            // the style reports, and never further left than the margin.
            const QRect icon = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &o, widget);
            area.setLeft(std::max(area.left(), icon.right() + 1 + TextMargin));
        }
        // Nothing is drawn for empty text, or when the icon leaves no room for it.
        if (text.isEmpty() || area.width() <= 0)
            return;
        // Disabled items take the Disabled colour group, and selected rows take HighlightedText,
        // which matches the highlight the style has just drawn.
        const QPalette::ColorGroup group =
            o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        const QPalette::ColorRole role =
            o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
        // drawText clips to `area` itself, and only where the text is wider.
        painter->setPen(o.palette.color(group, role));
        if (painter->font() != o.font)
            painter->setFont(o.font);
        // One line, vertically centred, with no elision, so text wider than the area is cut at its
        // right edge.
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }

    // Also the gap kept between a placed or style-drawn icon and the text.
    static constexpr int TextMargin = 2;
};

namespace {

// What the accessibility tree holds for a grid that is not seen: the table
// itself, without rows or cells.
class UnseenGridAccessible final : public QAccessibleWidget {
public:
    // Still reports the Table role, so the grid itself stays in the tree.
    explicit UnseenGridAccessible(QWidget *grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    // With no children, a client walking the tree never reaches the rows or cells.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

// Counts as unseen whenever the grid would not show with its window, for example inside a hidden
// tab, even while the window itself is shown.
bool unseen(const StringGrid *grid)
{
    return !grid->isVisibleTo(grid->window());
}

// Returns null for other objects and for seen grids, which leaves them to Qt's other factories and
// the default table interface. The class name argument is not used.
QAccessibleInterface *unseenGridAccessible(const QString &, QObject *object)
{
    auto *grid = qobject_cast<StringGrid *>(object);
    return grid && unseen(grid) ? new UnseenGridAccessible(grid) : nullptr;
}

// The interface made for `grid` while it was shown (or hidden) goes when
// that changes; the next look makes the one that fits.
void refreshAccessible(StringGrid *grid)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid);
    // Returns when the cached interface already matches the state: the unseen kind exactly when
    // the grid is unseen.
    if (!iface || (dynamic_cast<UnseenGridAccessible *>(iface) != nullptr) == unseen(grid))
        return;
    // Dropping the cached interface makes the next query run the factories again. ObjectReorder
    // then tells clients that this part of the tree has changed.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    QAccessibleEvent changed(grid, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&changed);
}

} // namespace

StringGrid::StringGrid(QWidget *parent, int colCount)
    : QTableView(parent), model_(new GridModel(colCount, this))
{
    // A function-local static, so the factory is installed on the first grid built and never
    // again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(unseenGridAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // The model takes its background, foreground and icon answers from this view through these
    // hooks.
    model_->setRoleHook([this](int col, int row, int role) { return styleRole(col, row, role); });
    model_->setCellRolesHook(
        [this](int col, int row, QModelRoleDataSpan roles) { styleRoles(col, row, roles); });
    setModel(model_);
    setItemDelegate(new StringGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The rows are the font's height plus 6 pixels tall.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultSectionSize(64);
    horizontalHeader()->setHighlightSections(false);
    // The header row is drawn as a string grid's fixed row: from the left edge,
    // clipped on the right, never shortened with an ellipsis.
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setTextElideMode(Qt::ElideNone);
    // What changed since the last layout, told before the view hears of it.
    connect(model_, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &parent, int first, int) {
                // Only rows inserted at the current end of the flat model count as an append. The
                // first append position is kept until the next layout: with 10 rows, inserts at 10
                // and then at 12 leave appendedFrom_ at 10. An insert anywhere else forces a whole
                // layout.
                if (parent.isValid() || first != model_->rowCount())
                    wholeLayout_ = true;
                else if (appendedFrom_ < 0)
                    appendedFrom_ = first;
            });
    const auto reshaped = [this] { wholeLayout_ = true; };
    connect(model_, &QAbstractItemModel::rowsAboutToBeRemoved, this, reshaped);
    connect(model_, &QAbstractItemModel::rowsAboutToBeMoved, this, reshaped);
    connect(model_, &QAbstractItemModel::columnsAboutToBeInserted, this, reshaped);
    connect(model_, &QAbstractItemModel::columnsAboutToBeRemoved, this, reshaped);
    connect(model_, &QAbstractItemModel::columnsAboutToBeMoved, this, reshaped);
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, reshaped);
    connect(model_, &QAbstractItemModel::layoutAboutToBeChanged, this, reshaped);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) {
                // Reports a grid row, which is one more than the view row, because grid row 0 is
                // the header.
                if (current.isValid())
                    emit cellSelected(current.column(), current.row() + 1);
            });
}

StringGrid::~StringGrid() = default;

QVariant StringGrid::styleRole(int col, int row, int role) const
{
    // Any role other than the three style roles and IconPositionRole gets an invalid QVariant.
    if (role != Qt::BackgroundRole && role != Qt::ForegroundRole && role != Qt::DecorationRole
        && role != IconPositionRole)
        return {};
    if (styleHook_) {
        if (auto style = styleHook_(col, row)) {
            if (role == Qt::BackgroundRole && style->background)
                return *style->background;
            if (role == Qt::ForegroundRole && style->foreground)
                return *style->foreground;
            if (role == Qt::DecorationRole && !style->icon.isNull())
                return style->icon;
            // A position is only given along with an icon, so the delegate never places an icon it
            // has not received.
            if (role == IconPositionRole && style->iconPosition && !style->icon.isNull())
                return *style->iconPosition;
        }
    }
    // This fallback applies only when the hook gave no background.
    if (role == Qt::BackgroundRole && col == 0 && fixedFirstColumn_)
        return palette().color(QPalette::Button);
    return {};
}

void StringGrid::styleRoles(int col, int row, QModelRoleDataSpan roles) const
{
    // The delegate asks for every role of a cell at once: the hook runs once.
    std::optional<CellStyle> style;
    // Set after the first style role, so the hook runs at most once per cell, even when it returns
    // nothing.
    bool asked = false;
    for (QModelRoleData &roleData : roles) {
        const int role = roleData.role();
        if (role != Qt::BackgroundRole && role != Qt::ForegroundRole && role != Qt::DecorationRole)
            continue;
        if (!asked && styleHook_)
            style = styleHook_(col, row);
        asked = true;
        if (style) {
            if (role == Qt::BackgroundRole && style->background) {
                roleData.setData(*style->background);
                continue;
            }
            if (role == Qt::ForegroundRole && style->foreground) {
                roleData.setData(*style->foreground);
                continue;
            }
            if (role == Qt::DecorationRole && !style->icon.isNull()) {
                roleData.setData(style->icon);
                continue;
            }
        }
        if (role == Qt::BackgroundRole && col == 0 && fixedFirstColumn_)
            roleData.setData(palette().color(QPalette::Button));
    }
}

void StringGrid::refresh()
{
    model_->refresh();
}

void StringGrid::refreshRow(int row)
{
    model_->refreshRow(row);
}

void StringGrid::setCell(int col, int row, const QString &text)
{
    model_->setCell(col, row, text);
}

void StringGrid::setRowCount(int n)
{
    model_->setGridRowCount(n);
}

void StringGrid::setColCount(int n)
{
    model_->setGridColCount(n);
}

void StringGrid::setDefaultColWidth(int px)
{
    horizontalHeader()->setDefaultSectionSize(px);
}

void StringGrid::setColWidth(int col, int px)
{
    setColumnWidth(col, px);
}

int StringGrid::colWidth(int col) const
{
    return columnWidth(col);
}

int StringGrid::textWidth(const QString &text) const
{
    // A canvas width: the characters' own advances, without kerning.
    const QFontMetrics metrics(font());
    int width = 0;
    // Adds each character's own advance. For "AV" this is the advance of A plus the advance of V,
    // with no kerning between them, so the result can differ from the advance of the whole string.
    for (QChar c : text)
        width += metrics.horizontalAdvance(c);
    return width;
}

void StringGrid::setFixedFirstColumn(bool fixed)
{
    fixedFirstColumn_ = fixed;
    viewport()->update();
}

int StringGrid::selectedRow() const
{
    const QModelIndex cur = currentIndex();
    // Returns 0 for no current cell; a real grid row is never 0. selectedCol returns 0 in the same
    // case, which is also a valid column.
    return cur.isValid() ? cur.row() + 1 : 0;
}

int StringGrid::selectedCol() const
{
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? cur.column() : 0;
}

QList<int> StringGrid::selectedRows() const
{
    QList<int> rows;
    // Only fully selected rows are listed (rows are selected whole), as grid rows; sorting is
    // needed because the selection model keeps no row order.
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows << i.row() + 1;
    std::sort(rows.begin(), rows.end());
    return rows;
}

void StringGrid::selectCell(int col, int row)
{
    // The header row 0 and any cell outside the grid are ignored silently. Setting the current
    // index emits currentChanged, so cellSelected fires for this call too.
    if (row < 1 || row >= rowCount() || col < 0 || col >= colCount())
        return;
    const QModelIndex idx = model_->index(row - 1, col);
    selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect
                                               | QItemSelectionModel::Rows);
    scrollTo(idx);
}

void StringGrid::setStyleHook(StyleHook hook)
{
    styleHook_ = std::move(hook);
    viewport()->update();
}

void StringGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    refreshAccessible(this);
}

void StringGrid::hideEvent(QHideEvent *event)
{
    QTableView::hideEvent(event);
    refreshAccessible(this);
}

void StringGrid::doItemsLayout()
{
    // Both flags are reset on every layout, whichever path is taken. A whole layout runs when
    // anything else changed or when nothing was appended.
    const int appendedFrom = std::exchange(appendedFrom_, -1);
    if (std::exchange(wholeLayout_, false) || appendedFrom < 0) {
        QTableView::doItemsLayout();
        return;
    }
    // Only rows added at the end: what was on screen stays as it was.
    updateGeometries();
    // A negative position, where the first new row lies above the viewport, repaints the whole
    // viewport. A position at or below the viewport's height repaints nothing and only updates the
    // scroll bars.
    const int top = std::max(rowViewportPosition(appendedFrom), 0);
    if (top < viewport()->height())
        viewport()->update(0, top, viewport()->width(), viewport()->height() - top);
}

void StringGrid::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                             const QList<int> &roles)
{
    // A single cell, an invalid index or child items go to QTableView's own handling.
    if (topLeft == bottomRight || !topLeft.isValid() || !bottomRight.isValid()
        || topLeft.parent().isValid()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // The table has no editors of its own (NoEditTriggers): what is left is
    // painting the range and telling the accessibility tree.
    if (isVisible()) {
        const QRect first = visualRect(topLeft), last = visualRect(bottomRight);
        QRect changed = first.united(last);
        // An empty rect means an end row or column is hidden. Moved sections break the link
        // between logical and visual order, so the two corners no longer bound the range.
        if (first.isEmpty() || last.isEmpty() || horizontalHeader()->sectionsMoved())
            changed = viewport()->rect(); // hidden or moved sections: all of it
        changed &= viewport()->rect();
        if (!changed.isEmpty())
            viewport()->update(changed);
    }
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent changed(this,
                                                 QAccessibleTableModelChangeEvent::DataChanged);
        // The event carries view rows, not grid rows.
        changed.setFirstRow(topLeft.row());
        changed.setFirstColumn(topLeft.column());
        changed.setLastRow(bottomRight.row());
        changed.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&changed);
    }
}

bool StringGrid::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        // These change the font metrics and so the row sizes; the next layout must be whole.
        wholeLayout_ = true; // the rows' sizes change
        break;
    default:
        break;
    }
    return QTableView::event(event);
}
