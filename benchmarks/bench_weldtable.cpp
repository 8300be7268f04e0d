// The weld table at 100,000 rows against a plain QTableView showing the same
// texts through a plain model (a QString per cell, the default delegate):
// scrolling page by page, jumping through the whole table, and repainting in
// place. Then the storage's own steps: filling it row by row, removing a row,
// the reset, and deleting 10,000 selected welds (as a block through the
// view, spread over the table, and through the filtered copy), each against
// the same on vectors of QStrings (rows moved rather than copied).

#include "BenchTables.h"

#include "records/ColumnWidths.h"
#include "records/Filters.h"
#include "records/StringGrid.h"
#include "records/TableEditing.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rows = 100000;

// The plain table: every cell its own QString.
class PlainModel final : public QAbstractTableModel {
public:
    explicit PlainModel(const GridData &grid)
    {
        cells_.resize(size_t(grid.rowCount()));
        for (int r = 0; r < grid.rowCount(); ++r)
            cells_[size_t(r)] = grid.row(r);
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(cells_.size()) - 1;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 41;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return cells_[size_t(index.row() + 1)][size_t(index.column())];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return orientation == Qt::Horizontal ? QVariant(cells_[0][size_t(section)])
                                             : QVariant(section + 1);
    }

private:
    std::vector<std::vector<QString>> cells_;
};

void setUp(QTableView &view, const QList<int> &widths)
{
    view.resize(1200, 800);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setWordWrap(false);
    view.verticalHeader()->setVisible(false);
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
    view.horizontalHeader()->setDefaultSectionSize(64);
    for (int c = 0; c < widths.size(); ++c)
        view.setColumnWidth(c, widths[c]);
    view.show();
    QApplication::processEvents();
}

// Milliseconds per painted page: `pages` scroll positions, each painted at once.
double scrollMs(QTableView &view, int pages, bool jump)
{
    QScrollBar *bar = view.verticalScrollBar();
    bar->setValue(jump ? 0 : bar->maximum() / 2);
    view.viewport()->repaint();
    const int page = bar->pageStep();
    return bench::bestMs(3,
                         [&] {
                             for (int n = 1; n <= pages; ++n) {
                                 bar->setValue(jump ? int(qint64(bar->maximum()) * n / pages)
                                                    : bar->maximum() / 2 + n * page);
                                 view.viewport()->repaint();
                             }
                         })
           / pages;
}

// The baseline of deletions: `rows` (sorted grid rows) dropped from a plain
// copy of the table's rows, each kept row moved once. Milliseconds.
double plainRemovalMs(const GridData &cells, const std::vector<int> &rows)
{
    std::vector<std::vector<QString>> plain;
    plain.reserve(static_cast<size_t>(cells.rowCount()));
    for (int r = 0; r < cells.rowCount(); ++r)
        plain.push_back(cells.row(r));
    QElapsedTimer t;
    t.start();
    std::vector<char> gone(plain.size(), 0);
    for (int r : rows)
        gone[static_cast<size_t>(r)] = 1;
    size_t write = 0;
    for (size_t r = 0; r < plain.size(); ++r) {
        if (gone[r])
            continue;
        if (write != r)
            plain[write] = std::move(plain[r]);
        ++write;
    }
    plain.resize(write);
    return double(t.nsecsElapsed()) / 1e6;
}

// `count` weld rows spread evenly over a table of `rowCount` grid rows.
std::vector<int> scatteredRows(int count, int rowCount)
{
    const int step = (rowCount - 1) / count;
    std::vector<int> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(1 + step / 2 + step * i);
    return rows;
}

double repaintMs(QTableView &view, int times)
{
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 3);
    return bench::bestMs(3,
                         [&] {
                             for (int n = 0; n < times; ++n)
                                 view.viewport()->repaint();
                         })
           / times;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("Weld table of %d rows x 41 columns; wall clock, best of 3.\n\n", Rows);

    GridData table = bench::weldTable(Rows, bench::Texts::Repeating, true);
    WeldTable::writeHeaderRow(table, WeldTable::KindDat, 0);

    StringGrid grid;
    grid.cellsData() = table;
    grid.refresh();
    WeldTable::ColumnWidths widths{};
    {
        WeldTable::ColumnWidthTracker tracker(grid.font(), widths);
        for (int r = 1; r <= Rows; ++r)
            tracker.trackRow(grid.cellsData(), r);
    }
    QList<int> columnWidths;
    for (int c = 0; c < WeldTable::AutoWidthColumns; ++c)
        columnWidths << widths[size_t(c)] + WeldTable::WidthMargin;
    setUp(grid, columnWidths);
    grid.selectCell(3, 10);

    PlainModel plainModel(table);
    QTableView plain;
    plain.setModel(&plainModel);
    setUp(plain, columnWidths);
    plain.selectionModel()->setCurrentIndex(
        plainModel.index(9, 3), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    bench::printFigure("scroll page by page (per page)", scrollMs(grid, 200, false), "ms",
                       "plain QTableView", scrollMs(plain, 200, false), "ratio at most 1.3");
    bench::printFigure("jump through the table (per page)", scrollMs(grid, 200, true), "ms",
                       "plain QTableView", scrollMs(plain, 200, true), "ratio at most 1.3");
    bench::printFigure("repaint in place (per paint)", repaintMs(grid, 200), "ms",
                       "plain QTableView", repaintMs(plain, 200), "ratio at most 1.3");

    std::printf("\n");
    // Filling row by row as a download does, against the same into a plain
    // vector of QStrings.
    const double fill = bench::bestMs(1, [&] {
        GridData cells(41, 2);
        for (int r = 1; r <= Rows; ++r) {
            cells.setRowCount(r + 1);
            cells.setRowCells(r, table.rowCells(r));
        }
    });
    const double plainFill = bench::bestMs(1, [&] {
        std::vector<std::vector<QString>> cells(2);
        for (int r = 1; r <= Rows; ++r) {
            cells.emplace_back(41);
            const QStringList row = table.rowCells(r);
            for (int c = 0; c < 41; ++c)
                cells.back()[size_t(c)] = row[c];
        }
    });
    bench::printFigure("fill row by row", fill, "ms", "the same into vectors of QStrings",
                       plainFill, "-");

    std::vector<std::vector<QString>> plainRows(size_t(Rows) + 1);
    for (int r = 0; r <= Rows; ++r)
        plainRows[size_t(r)] = table.row(r);
    const double remove = bench::bestMs(3, [&] { grid.cellsData().removeRow(Rows / 2); });
    const double plainRemove =
        bench::bestMs(3, [&] { plainRows.erase(plainRows.begin() + Rows / 2); });
    bench::printFigure("remove a row in the middle", remove, "ms", "erase from vectors of QStrings",
                       plainRemove, "-");

    // Deleting 10,000 welds a user selected as one block in the middle: the
    // selection read, the rows removed, the table shown again and painted.
    constexpr int Deleted = 10000;
    grid.refresh();
    const int first = grid.rowCount() / 2 - Deleted / 2;
    grid.selectionModel()->select(
        QItemSelection(grid.gridModel().index(first - 1, 0),
                       grid.gridModel().index(first + Deleted - 2, WeldTable::ColumnCount - 1)),
        QItemSelectionModel::ClearAndSelect);
    app.processEvents();
    std::vector<int> block(Deleted);
    for (int i = 0; i < Deleted; ++i)
        block[static_cast<size_t>(i)] = first + i;
    const double blockBaseline = plainRemovalMs(grid.cellsData(), block);
    const double deleteBlock = bench::bestMs(1, [&] {
        const QList<int> selected = grid.selectedRows();
        TableEditing::removeRows(grid.cellsData(),
                                 std::vector<int>(selected.begin(), selected.end()));
        grid.refresh();
        app.processEvents();
        (void)grid.grab();
    });
    bench::printFigure("delete 10000 selected, a block", deleteBlock, "ms",
                       "the rows dropped from vectors", blockBaseline, "-");

    // 10,000 rows spread over the table, the rows alone.
    const std::vector<int> scattered = scatteredRows(Deleted, grid.rowCount());
    const double scatteredBaseline = plainRemovalMs(grid.cellsData(), scattered);
    const double deleteScattered =
        bench::bestMs(1, [&] { TableEditing::removeRows(grid.cellsData(), scattered); });
    bench::printFigure("delete 10000 spread out", deleteScattered, "ms",
                       "the rows dropped from vectors", scatteredBaseline, "-");

    // The same through the filtered copy (every row passed): the copy, its
    // map to the full table and the full table lose the rows.
    const std::vector<int> scatteredAgain = scatteredRows(Deleted, grid.rowCount());
    GridData copy;
    std::vector<int> sourceRows;
    Filters::applyFilter(grid.cellsData(), Filters::Criteria{}, copy, sourceRows);
    const double filteredBaseline = 2 * plainRemovalMs(copy, scatteredAgain);
    const double deleteFiltered = bench::bestMs(
        1, [&] { Filters::removeRows(grid.cellsData(), copy, sourceRows, scatteredAgain); });
    bench::printFigure("delete 10000 spread out, filtered", deleteFiltered, "ms",
                       "the rows dropped from two vectors", filteredBaseline, "-");
    grid.refresh();
    app.processEvents();

    const double reset =
        bench::bestMs(1, [&] { WeldTable::resetTable(grid.cellsData(), WeldTable::KindDat, 0); });
    const double plainReset = bench::bestMs(1, [&] {
        plainRows.resize(2);
        plainRows[1].assign(41, QString());
    });
    bench::printFigure("reset to an empty table", reset, "ms", "the same on vectors of QStrings",
                       plainReset, "-");
    grid.refresh();
    return 0;
}
