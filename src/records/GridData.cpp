#include "records/GridData.h"

#include <algorithm>

GridData::GridData(int colCount, int rowCount) : colCount_(std::max(1, colCount))
{
    setRowCount(rowCount);
}

void GridData::setColCount(int n)
{
    colCount_ = std::max(1, n);
    for (auto &r : rows_)
        r.resize(static_cast<size_t>(colCount_));
}

void GridData::setRowCount(int n)
{
    n = std::max(n, MinRowCount);
    const size_t old = rows_.size();
    if (static_cast<size_t>(n) > rows_.capacity())
        rows_.reserve(std::max(static_cast<size_t>(n), rows_.capacity() * 2));
    rows_.resize(static_cast<size_t>(n));
    // Existing rows already have colCount_ cells (setColCount keeps them so);
    // only new rows need theirs, which keeps row-by-row growth linear.
    for (size_t r = old; r < rows_.size(); ++r)
        rows_[r].resize(static_cast<size_t>(colCount_));
}

const QString &GridData::cell(int col, int row) const
{
    static const QString empty;
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount_)
        return empty;
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void GridData::setCell(int col, int row, const QString &text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount_)
        return;
    rows_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
}

QStringList GridData::rowCells(int r) const
{
    QStringList out;
    if (r < 0 || r >= rowCount())
        return out;
    out.reserve(colCount_);
    for (const QString &c : rows_[static_cast<size_t>(r)])
        out << c;
    return out;
}

void GridData::setRowCells(int r, const QStringList &cells)
{
    if (r < 0 || r >= rowCount())
        return;
    auto &row = rows_[static_cast<size_t>(r)];
    for (int c = 0; c < colCount_; ++c)
        row[static_cast<size_t>(c)] = c < cells.size() ? cells[c] : QString();
}

void GridData::setRow(int r, const std::vector<QString> &cells)
{
    if (r < 0 || r >= rowCount())
        return;
    auto &row = rows_[static_cast<size_t>(r)];
    const size_t n = std::min(row.size(), cells.size());
    std::copy(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(n), row.begin());
    std::fill(row.begin() + static_cast<std::ptrdiff_t>(n), row.end(), QString());
}

void GridData::clearCells()
{
    for (auto &r : rows_)
        std::fill(r.begin(), r.end(), QString());
}

void GridData::removeRow(int r)
{
    if (r < 0 || r >= rowCount())
        return;
    if (rowCount() <= MinRowCount) {
        std::fill(rows_[static_cast<size_t>(r)].begin(), rows_[static_cast<size_t>(r)].end(),
                  QString());
        if (r == 0 && rowCount() > 1)
            std::swap(rows_[0], rows_[1]);
        return;
    }
    rows_.erase(rows_.begin() + r);
}
