// The weld table at 100,000 rows: filling it row by row as a loader does
// (the texts are made up on the way), measuring the column widths, showing
// it, scrolling to its end and repainting, deleting 10,000 selected welds.
// Prints the time of each step; the deletions also against a plain baseline:
// the same rows dropped from a plain vector of rows, moved rather than copied.

#include "records/ColumnWidths.h"
#include "records/Filters.h"
#include "records/GridData.h"
#include "records/StringGrid.h"
#include "records/TableEditing.h"
#include "records/WeldTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The baseline: `rows` (sorted grid rows) dropped from a plain copy of the
// table's rows, each kept row moved once.
qint64 plainRemoval(const GridData &cells, const std::vector<int> &rows)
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
    return t.nsecsElapsed();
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

void printAgainstBaseline(const char *label, qint64 ns, qint64 baselineNs)
{
    std::printf("  %-33s: %7.1f ms (baseline %.1f ms, ratio %.1f)\n", label, ns / 1e6,
                baselineNs / 1e6, baselineNs > 0 ? double(ns) / double(baselineNs) : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int Rows = 100000;
    StringGrid grid;
    grid.resize(1200, 800);
    grid.show();

    QElapsedTimer t;
    t.start();
    WeldTable::resetTable(grid.cellsData(), WeldTable::KindDat, 0);
    GridData &cells = grid.cellsData();
    WeldTable::ColumnWidths columnWidths{};
    WeldTable::ColumnWidthTracker widths(grid.font(), columnWidths);
    const QString barcode = QStringLiteral("123456789012345678901234");
    for (int r = 1; r <= Rows; ++r) {
        cells.setRowCount(r + 1);
        QStringList row;
        row.reserve(WeldTable::ColumnCount);
        row << QString::number(r).rightJustified(4) << QStringLiteral("03.04.2024")
            << QStringLiteral("13:45") << QStringLiteral("Operator %1").arg(r % 37)
            << QStringLiteral("Site %1").arg(r % 101) << QStringLiteral("REF-%1").arg(r % 13);
        for (int c = 6; c < WeldTable::ColumnCount; ++c)
            row << (c == 24 ? barcode : QString::number(c * r % 1000));
        cells.setRowCells(r, row);
    }
    const qint64 fill = t.restart();
    for (int r = 1; r <= Rows; ++r)
        widths.trackRow(cells, r);
    const qint64 measure = t.restart();
    grid.refresh();
    WeldTable::applyColumnWidths(columnWidths, &grid);
    app.processEvents();
    const qint64 show = t.restart();
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    grid.selectCell(3, Rows);
    app.processEvents();
    const QImage image = grid.grab().toImage();
    const qint64 scroll = t.restart();
    grid.cellsData().removeRow(Rows / 2);
    grid.refresh();
    app.processEvents();
    const qint64 remove = t.restart();

    // Deleting 10,000 welds a user selected as one block in the middle: the
    // selection read, the rows removed, the table shown again and painted.
    constexpr int Deleted = 10000;
    const int first = grid.rowCount() / 2 - Deleted / 2;
    grid.selectionModel()->select(
        QItemSelection(grid.gridModel().index(first - 1, 0),
                       grid.gridModel().index(first + Deleted - 2, WeldTable::ColumnCount - 1)),
        QItemSelectionModel::ClearAndSelect);
    app.processEvents();
    std::vector<int> block(Deleted);
    for (int i = 0; i < Deleted; ++i)
        block[static_cast<size_t>(i)] = first + i;
    const qint64 blockBaseline = plainRemoval(grid.cellsData(), block);
    t.restart();
    const QList<int> selected = grid.selectedRows();
    TableEditing::removeRows(grid.cellsData(), std::vector<int>(selected.begin(), selected.end()));
    grid.refresh();
    app.processEvents();
    (void)grid.grab();
    const qint64 deleteBlock = t.nsecsElapsed();
    const int rowsAfterBlock = grid.rowCount() - 1;

    // 10,000 rows spread over the table, the rows alone.
    const std::vector<int> scattered = scatteredRows(Deleted, grid.rowCount());
    const qint64 scatteredBaseline = plainRemoval(grid.cellsData(), scattered);
    t.restart();
    TableEditing::removeRows(grid.cellsData(), scattered);
    const qint64 deleteScattered = t.nsecsElapsed();

    // The same through the filtered copy (every row passed): the copy, its
    // map to the full table and the full table lose the rows.
    const std::vector<int> scatteredAgain = scatteredRows(Deleted, grid.rowCount());
    GridData copy;
    std::vector<int> sourceRows;
    Filters::applyFilter(grid.cellsData(), Filters::Criteria{}, copy, sourceRows);
    const qint64 filteredBaseline = 2 * plainRemoval(copy, scatteredAgain);
    t.restart();
    Filters::removeRows(grid.cellsData(), copy, sourceRows, scatteredAgain);
    const qint64 deleteFiltered = t.nsecsElapsed();
    grid.refresh();
    app.processEvents();
    t.restart();

    WeldTable::resetTable(grid.cellsData(), WeldTable::KindDat, 0);
    grid.refresh();
    app.processEvents();
    const qint64 reset = t.elapsed();

    std::printf("weld table with %d rows x %d columns\n", Rows, WeldTable::ColumnCount);
    std::printf("  fill row by row                  : %lld ms\n", static_cast<long long>(fill));
    std::printf("  measure columns 0..16            : %lld ms\n", static_cast<long long>(measure));
    std::printf("  show with column widths          : %lld ms\n", static_cast<long long>(show));
    std::printf("  scroll to the end, select, paint : %lld ms (%dx%d)\n",
                static_cast<long long>(scroll), image.width(), image.height());
    std::printf("  remove a row in the middle       : %lld ms\n", static_cast<long long>(remove));
    std::printf("  reset to an empty table          : %lld ms\n", static_cast<long long>(reset));
    std::printf("deleting %d selected welds (%d rows left after the block)\n", Deleted,
                rowsAfterBlock);
    printAgainstBaseline("block: read, remove, show, paint", deleteBlock, blockBaseline);
    printAgainstBaseline("scattered: remove the rows", deleteScattered, scatteredBaseline);
    printAgainstBaseline("scattered, from the filtered copy", deleteFiltered, filteredBaseline);
    return 0;
}
