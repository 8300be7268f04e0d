#pragma once
// A string grid: the weld table's widget. Row 0 of the cells is shown as the
// column header, rows 1.. as the table's rows; grid row r is view row r - 1.
// The cells live in a GridData; loaders may fill cellsData() directly and call
// refresh() once, which keeps loading fast at 100,000 rows.

#include "records/GridData.h"

#include <QColor>
#include <QIcon>
#include <QTableView>
#include <functional>
#include <optional>

class StringGridModel;

class StringGrid : public QTableView {
    Q_OBJECT
public:
    explicit StringGrid(QWidget *parent = nullptr, int colCount = 41);
    ~StringGrid() override;

    GridData &cellsData() { return data_; }
    const GridData &cellsData() const { return data_; }
    void refresh(); // after changing cellsData() directly
    void refreshRow(int row); // after changing the cells of one row of cellsData()

    QString cell(int col, int row) const { return data_.cell(col, row); }
    void setCell(int col, int row, const QString &text);
    int rowCount() const { return data_.rowCount(); }
    void setRowCount(int n);
    int colCount() const { return data_.colCount(); }
    void setColCount(int n);

    // Column widths in pixels; the default width applies to columns not set.
    void setDefaultColWidth(int px);
    void setColWidth(int col, int px);
    int colWidth(int col) const;
    // Width of a text in the grid's font (the "canvas" width of a cell text).
    int textWidth(const QString &text) const;

    // Column 0 drawn as a fixed (header-coloured) column.
    void setFixedFirstColumn(bool fixed);
    bool fixedFirstColumn() const { return fixedFirstColumn_; }

    // Selection in grid coordinates; 0 when nothing is selected.
    int selectedRow() const;
    int selectedCol() const;
    QList<int> selectedRows() const; // ascending grid rows
    void selectCell(int col, int row);

    // A hook that may colour or mark a cell (colour marks of faulty welds).
    struct CellStyle {
        std::optional<QColor> background;
        std::optional<QColor> foreground;
        QIcon icon;
    };
    using StyleHook = std::function<std::optional<CellStyle>(int col, int row)>;
    void setStyleHook(StyleHook hook);
    const StyleHook &styleHook() const { return styleHook_; }

signals:
    // The user (or selectCell) selected cell (col, row) of the grid.
    void cellSelected(int col, int row);

private:
    friend class StringGridModel;
    GridData data_;
    StringGridModel *model_;
    StyleHook styleHook_;
    bool fixedFirstColumn_ = false;
};
