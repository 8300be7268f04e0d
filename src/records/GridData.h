#pragma once
// The cells of a string grid, without any widget: row 0 is the header row,
// rows 1.. hold one weld each. Every cell is text. Formats, filters and
// reports work on this; StringGrid shows it.

#include <QString>
#include <QStringList>
#include <vector>

class GridData {
public:
    static constexpr int MinRowCount = 2; // header row + one (possibly empty) row

    explicit GridData(int colCount = 41, int rowCount = MinRowCount);

    int colCount() const { return colCount_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }

    // Growing adds empty cells; shrinking drops rows/columns from the end.
    // The row count never goes below MinRowCount.
    void setColCount(int n);
    void setRowCount(int n);

    // Out-of-range reads give an empty text; out-of-range writes are ignored.
    const QString &cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);

    // The cells of one row (colCount() entries).
    const std::vector<QString> &row(int r) const { return rows_[static_cast<size_t>(r)]; }
    QStringList rowCells(int r) const;
    // Writes the first colCount() entries; missing ones leave the cell empty.
    void setRowCells(int r, const QStringList &cells);
    // Copies the cells of a row of the same width (another grid's row(r)).
    void setRow(int r, const std::vector<QString> &cells);

    void clearCells();     // every cell empty, sizes kept
    void removeRow(int r); // keeps at least MinRowCount rows (clears the last instead)

private:
    int colCount_;
    std::vector<std::vector<QString>> rows_;
};
