#include "records/StringGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>

class StringGridModel final : public QAbstractTableModel {
public:
    explicit StringGridModel(StringGrid *grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : grid_->data_.rowCount() - 1;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : grid_->data_.colCount();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int col = index.column();
        const int row = index.row() + 1;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case Qt::AccessibleTextRole:
            return grid_->data_.cell(col, row);
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
        case Qt::DecorationRole: {
            if (grid_->styleHook_) {
                if (auto style = grid_->styleHook_(col, row)) {
                    if (role == Qt::BackgroundRole && style->background)
                        return *style->background;
                    if (role == Qt::ForegroundRole && style->foreground)
                        return *style->foreground;
                    if (role == Qt::DecorationRole && !style->icon.isNull())
                        return style->icon;
                }
            }
            if (role == Qt::BackgroundRole && col == 0 && grid_->fixedFirstColumn_)
                return grid_->palette().color(QPalette::Button);
            return {};
        }
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal)
            return grid_->data_.cell(section, 0);
        return section + 1;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;

    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    void rowChanged(int row)
    {
        if (row == 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        else if (row > 0 && row < grid_->data_.rowCount())
            emit dataChanged(index(row - 1, 0), index(row - 1, columnCount() - 1));
    }
    void cellChanged(int col, int row)
    {
        if (row == 0)
            emit headerDataChanged(Qt::Horizontal, col, col);
        else
            emit dataChanged(index(row - 1, col), index(row - 1, col));
    }

private:
    StringGrid *grid_;
};

// Draws a cell as a string grid does: the text 2 pixels from the left edge,
// clipped rather than shortened with an ellipsis, so a column sized to its
// widest text (plus a small margin) shows every text whole.
class StringGridDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QString text = o.text;
        o.text.clear();
        const QWidget *widget = o.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);
        QRect area = o.rect.adjusted(TextMargin, 0, -1, 0);
        if (o.features & QStyleOptionViewItem::HasDecoration) {
            const QRect icon = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &o, widget);
            area.setLeft(std::max(area.left(), icon.right() + 1 + TextMargin));
        }
        if (text.isEmpty() || area.width() <= 0)
            return;
        const QPalette::ColorGroup group =
            o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        const QPalette::ColorRole role =
            o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
        painter->save();
        painter->setClipRect(area);
        painter->setPen(o.palette.color(group, role));
        painter->setFont(o.font);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter->restore();
    }

    static constexpr int TextMargin = 2;
};

StringGrid::StringGrid(QWidget *parent, int colCount)
    : QTableView(parent), data_(colCount), model_(new StringGridModel(this))
{
    setModel(model_);
    setItemDelegate(new StringGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultSectionSize(64);
    horizontalHeader()->setHighlightSections(false);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) {
                if (current.isValid())
                    emit cellSelected(current.column(), current.row() + 1);
            });
}

StringGrid::~StringGrid() = default;

void StringGrid::refresh()
{
    model_->reset();
}

void StringGrid::refreshRow(int row)
{
    model_->rowChanged(row);
}

void StringGrid::setCell(int col, int row, const QString &text)
{
    data_.setCell(col, row, text);
    model_->cellChanged(col, row);
}

void StringGrid::setRowCount(int n)
{
    n = std::max(n, GridData::MinRowCount);
    const int old = data_.rowCount();
    if (n == old)
        return;
    if (n > old) {
        model_->beginInsertRows({}, old - 1, n - 2);
        data_.setRowCount(n);
        model_->endInsertRows();
    } else {
        model_->beginRemoveRows({}, n - 1, old - 2);
        data_.setRowCount(n);
        model_->endRemoveRows();
    }
}

void StringGrid::setColCount(int n)
{
    model_->beginResetModel();
    data_.setColCount(n);
    model_->endResetModel();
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
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows << i.row() + 1;
    std::sort(rows.begin(), rows.end());
    return rows;
}

void StringGrid::selectCell(int col, int row)
{
    if (row < 1 || row >= data_.rowCount() || col < 0 || col >= data_.colCount())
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
