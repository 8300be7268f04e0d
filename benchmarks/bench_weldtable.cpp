// The weld table at 100,000 rows: filling it row by row as a loader does
// (the texts are made up on the way), measuring the column widths, showing it, scrolling to its end
// and repainting. Prints the time of each step.

#include "records/ColumnWidths.h"
#include "records/GridData.h"
#include "records/StringGrid.h"
#include "records/WeldTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <cstdio>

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
    return 0;
}
