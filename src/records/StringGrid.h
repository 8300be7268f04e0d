#pragma once
// A string grid: the weld table's widget, a view of a GridModel. Row 0 of the
// cells is shown as the column header, rows 1.. as the table's rows; grid row r
// is view row r - 1. Loaders may fill cellsData() directly and call refresh()
// once, which keeps loading fast at 100,000 rows.

#include "records/GridModel.h"

#include <QColor>
#include <QIcon>
#include <QPoint>
#include <QTableView>
#include <functional>
#include <optional>

class StringGrid : public QTableView {
    Q_OBJECT
public:
    explicit StringGrid(QWidget *parent = nullptr, int colCount = 41);
    ~StringGrid() override;

    GridModel &gridModel() { return *model_; }
    GridData &cellsData() { return model_->cells(); }
    const GridData &cellsData() const { return model_->cells(); }
    void refresh();           // after changing cellsData() directly
    void refreshRow(int row); // after changing the cells of one row of cellsData()

    QString cell(int col, int row) const { return model_->cell(col, row); }
    void setCell(int col, int row, const QString &text);
    int rowCount() const { return model_->gridRowCount(); }
    void setRowCount(int n);
    int colCount() const { return model_->gridColCount(); }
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
        // Where the icon goes, from the cell's top left corner; without it the
        // style places the icon. Text that would run under the icon stops before
        // it, or starts after it when the icon sits at the left edge.
        std::optional<QPoint> iconPosition;
    };
    // The model role that answers a cell's iconPosition.
    static constexpr int IconPositionRole = Qt::UserRole + 1;
    using StyleHook = std::function<std::optional<CellStyle>(int col, int row)>;
    void setStyleHook(StyleHook hook);
    const StyleHook &styleHook() const { return styleHook_; }

    // Rows added at the end (a transfer filling the table) lay out the
    // scroll bars and paint only the new rows on screen, not the whole table.
    void doItemsLayout() override;

signals:
    // The user (or selectCell) selected cell (col, row) of the grid.
    void cellSelected(int col, int row);

protected:
    // Changed cells paint only what of them is on screen (the table view
    // paints its whole viewport again for more than one cell).
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    bool event(QEvent *event) override;
    // A table nobody sees stays out of the accessibility tree (a screen
    // reader or test tool walking it would read every cell); it comes back
    // when shown.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariant styleRole(int col, int row, int role) const;
    void styleRoles(int col, int row, QModelRoleDataSpan roles) const;

    GridModel *model_;
    // Since the last layout: the first view row added at the end (-1: none),
    // and whether anything else changed the table's shape.
    int appendedFrom_ = -1;
    bool wholeLayout_ = false;
    StyleHook styleHook_;
    bool fixedFirstColumn_ = false;
};
