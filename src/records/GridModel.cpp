#include "records/GridModel.h"

#include <algorithm>

GridModel::GridModel(int colCount, QObject *parent) : QAbstractTableModel(parent), data_(colCount)
{
}

void GridModel::refresh()
{
    beginResetModel();
    endResetModel();
}

void GridModel::refreshRow(int row)
{
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    else if (row > 0 && row < data_.rowCount())
        emit dataChanged(index(row - 1, 0), index(row - 1, columnCount() - 1));
}

void GridModel::setCell(int col, int row, const QString &text)
{
    data_.setCell(col, row, text);
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, col, col);
    else if (row > 0 && row < data_.rowCount() && col >= 0 && col < data_.colCount())
        emit dataChanged(index(row - 1, col), index(row - 1, col));
}

void GridModel::setGridRowCount(int n)
{
    n = std::max(n, GridData::MinRowCount);
    const int old = data_.rowCount();
    if (n > old) {
        beginInsertRows({}, old - 1, n - 2);
        data_.setRowCount(n);
        endInsertRows();
    } else if (n < old) {
        beginRemoveRows({}, n - 1, old - 2);
        data_.setRowCount(n);
        endRemoveRows();
    }
}

void GridModel::setGridColCount(int n)
{
    beginResetModel();
    data_.setColCount(n);
    endResetModel();
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : data_.rowCount() - 1;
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
    return section + 1;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
