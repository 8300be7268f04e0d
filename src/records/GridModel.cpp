/*
 * Serves a GridData to item views and tells them of changes either at once or, while a
 * BatchedUpdates holds them, in batches. While held, rowCount() answers shownRows_, the grid rows
 * last announced, so rows appended to the grid stay unseen until flushUpdates() inserts them all
 * at once, and changed rows gather into one range. A single-shot timer started by the first
 * pending change runs the flush, and releasing the last hold flushes the rest.
 */
#include "records/GridModel.h"

#include <algorithm>

GridModel::GridModel(int colCount, QObject *parent) : QAbstractTableModel(parent), data_(colCount)
{
    flushTimer_.setSingleShot(true);
    // 1000 / 5 gives 200 ms; being single-shot, the timer fires once and starts again only on the
    // next change.
    flushTimer_.setInterval(1000 / UpdatesPerSecond);
    connect(&flushTimer_, &QTimer::timeout, this, &GridModel::flushUpdates);
}

GridModel::BatchedUpdates::BatchedUpdates(GridModel &model) : model_(model)
{
    model_.holdUpdates();
}

GridModel::BatchedUpdates::~BatchedUpdates()
{
    model_.releaseUpdates();
}

void GridModel::holdUpdates()
{
    // Only the outermost hold records the rows the views know of and empties the changed range
    // (last below first means empty); nested holds just count.
    if (holds_++ == 0) {
        shownRows_ = data_.rowCount();
        changedFirst_ = 0;
        changedLast_ = -1;
    }
}

void GridModel::releaseUpdates()
{
    // The flush must run before the count drops, because flushUpdates() does nothing once holds_
    // is zero.
    if (holds_ == 1)
        flushUpdates();
    if (--holds_ == 0)
        flushTimer_.stop();
}

void GridModel::noteChangedRows(int first, int last)
{
    // An empty range is replaced, otherwise widened, so rows 3 and 9 noted apart are reported
    // together as 3..9.
    if (changedLast_ < changedFirst_) {
        changedFirst_ = first;
        changedLast_ = last;
    } else {
        changedFirst_ = std::min(changedFirst_, first);
        changedLast_ = std::max(changedLast_, last);
    }
    if (!flushTimer_.isActive())
        flushTimer_.start();
}

void GridModel::flushUpdates()
{
    if (holds_ == 0)
        return;
    flushTimer_.stop();
    const int rows = data_.rowCount();
    if (rows > shownRows_) {
        // Grid rows shownRows_..rows-1 are model rows one lower: with 10 rows shown and 15 now,
        // model rows 9..13 are inserted. shownRows_ changes between begin and end, so rowCount()
        // gives the new count once endInsertRows() runs.
        beginInsertRows({}, shownRows_ - 1, rows - 2);
        shownRows_ = rows;
        endInsertRows();
    } else if (rows < shownRows_) {
        // Rows went without a word to the model: the views read it anew.
        beginResetModel();
        shownRows_ = rows;
        endResetModel();
        changedLast_ = -1;
    }
    const int last = std::min(changedLast_, rows - 1);
    if (changedFirst_ <= last)
        emit dataChanged(index(changedFirst_ - 1, 0), index(last - 1, columnCount() - 1));
    changedFirst_ = 0;
    changedLast_ = -1;
}

void GridModel::refresh()
{
    beginResetModel();
    shownRows_ = data_.rowCount();
    changedLast_ = -1;
    endResetModel();
}

void GridModel::refreshRow(int row)
{
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    else if (row > 0 && row < data_.rowCount() && holds_)
        noteChangedRows(row, row);
    else if (row > 0 && row < data_.rowCount())
        emit dataChanged(index(row - 1, 0), index(row - 1, columnCount() - 1));
}

void GridModel::setCell(int col, int row, const QString &text)
{
    data_.setCell(col, row, text);
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, col, col);
    else if (row > 0 && row < data_.rowCount() && holds_)
        noteChangedRows(row, row);
    else if (row > 0 && row < data_.rowCount() && col >= 0 && col < data_.colCount())
        emit dataChanged(index(row - 1, col), index(row - 1, col));
}

void GridModel::setGridRowCount(int n)
{
    n = std::max(n, GridData::MinRowCount);
    const int old = data_.rowCount();
    // Growing while held only changes the grid: rowCount() keeps answering shownRows_ until a
    // flush inserts the new rows.
    if (n > old && holds_) {
        data_.setRowCount(n);
        if (!flushTimer_.isActive())
            flushTimer_.start();
        return;
    }
    // Pending inserts and changes are told against the old count first, so shownRows_ equals old
    // when the removal is announced.
    if (n < old && holds_)
        flushUpdates();
    if (n > old) {
        beginInsertRows({}, old - 1, n - 2);
        data_.setRowCount(n);
        shownRows_ = n;
        endInsertRows();
    } else if (n < old) {
        // Grid rows n..old-1 are model rows n-1..old-2: going from 12 to 5 grid rows removes model
        // rows 4..10.
        beginRemoveRows({}, n - 1, old - 2);
        data_.setRowCount(n);
        shownRows_ = n;
        endRemoveRows();
    }
}

void GridModel::setGridColCount(int n)
{
    beginResetModel();
    data_.setColCount(n);
    shownRows_ = data_.rowCount();
    changedLast_ = -1;
    endResetModel();
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // One less for the header row; while held, the count stays as last told to the views.
    return (holds_ ? shownRows_ : data_.rowCount()) - 1;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : data_.colCount();
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    const int col = index.column();
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        return data_.cell(col, row);
    default:
        return roleHook_ ? roleHook_(col, row, role) : QVariant();
    }
}

void GridModel::multiData(const QModelIndex &index, QModelRoleDataSpan roleDataSpan) const
{
    const int col = index.column();
    const int row = index.row() + 1;
    QString text;
    bool textRead = false;
    for (QModelRoleData &roleData : roleDataSpan) {
        switch (roleData.role()) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case Qt::AccessibleTextRole:
            if (!textRead) {
                text = data_.cell(col, row);
                textRead = true;
            }
            roleData.setData(text);
            break;
        default:
            // With a cell-roles hook, the other roles are emptied here and left to that hook,
            // called once after the loop with the texts already filled.
            if (cellRolesHook_)
                roleData.clearData();
            else
                roleData.setData(roleHook_ ? roleHook_(col, row, roleData.role()) : QVariant());
            break;
        }
    }
    if (cellRolesHook_)
        cellRolesHook_(col, row, roleDataSpan);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return data_.cell(section, 0);
    // Rows are numbered from 1, the grid row that model row section shows.
    return section + 1;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
