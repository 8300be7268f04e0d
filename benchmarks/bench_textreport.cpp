// The text reports over large tables: building the simplified and the full
// report, putting the full report into the main window's Editor, and the
// 80-column export. Each figure for 100,000 welds is printed against a
// baseline of ten times the figure for 10,000 welds; a ratio near 1 means the
// work grows linearly with the welds.

#include "BenchWindow.h"
#include "app/Mainform.h"
#include "platform/Paths.h"
#include "records/GridData.h"
#include "records/StringGrid.h"
#include "reports/FixedWidthExport.h"
#include "reports/TextReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextEdit>
#include <cstdio>
#include <functional>

namespace {

void fill(GridData &grid, int welds)
{
    grid.setColCount(41);
    grid.setRowCount(welds + 1);
    for (int r = 1; r <= welds; ++r) {
        QStringList c(41);
        c[0] = QString::number(r % 10000).rightJustified(4);
        c[1] = QStringLiteral("05-03-2019");
        c[2] = QStringLiteral("14:07");
        c[3] = QStringLiteral("Operator %1").arg(r % 17).leftJustified(20);
        c[4] = QStringLiteral("01 Budowa Wschód").leftJustified(20);
        c[5] = QStringLiteral("REF-%1").arg(r / 50).leftJustified(20);
        c[6] = QStringLiteral("A");
        c[7] = QStringLiteral("0011");
        c[8] = QString::number(92 + r % 7);
        c[9] = QStringLiteral("110");
        c[10] = QStringLiteral("063");
        c[11] = QStringLiteral("39.5");
        c[12] = QStringLiteral("39.3");
        c[15] = QStringLiteral(" 120");
        c[16] = QStringLiteral(" 118");
        c[17] = QStringLiteral("15");
        c[18] = QStringLiteral("14");
        c[19] = QStringLiteral("1.20");
        c[20] = QStringLiteral(" 23");
        c[22] = QStringLiteral("%1").arg(r % 23, 2, 10, QLatin1Char('0'));
        c[24] = QStringLiteral("920000051100899120312022");
        c[25] = QStringLiteral("PE100 SDR11 LOT001001 T1");
        grid.setRowCells(r, c);
    }
}

double millis(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    const bench::PrivateHome home;
    QApplication app(argc, argv);
    Paths::enterWorkingFolder();

    struct Figure {
        const char *name;
        double ms[2];
    } figures[] = {{"simplified report, lines", {}},
                   {"full report (125 wide), lines", {}},
                   {"full report into Editor", {}},
                   {"80-column export, bytes", {}}};
    const int sizes[2] = {10000, 100000};
    for (int s = 0; s < 2; ++s) {
        TMForm form;
        form.ResetWeldTable(QStringLiteral("DAT"));
        fill(form.Grid->cellsData(), sizes[s]);
        form.Grid->refresh();
        const GridData &grid = form.Grid->cellsData();
        TextReport::Builder builder(
            {&grid, QStringLiteral("DAT"), 0, 0x02, QStringLiteral("YJ90")});
        figures[0].ms[s] = millis([&] { builder.build(TextReport::Simplified); });
        figures[1].ms[s] = millis([&] { builder.build(TextReport::Full); });
        figures[2].ms[s] = millis([&] { form.BuildTextReport(TextReport::Full); });
        FixedWidthExport::TableReport report;
        report.grid = &grid;
        report.dataKind = QStringLiteral("DAT");
        figures[3].ms[s] = millis([&] { FixedWidthExport::tableReportBytes(report); });
    }
    std::printf("%-32s %14s %14s %14s %7s\n", "", "10,000 welds", "100,000 welds", "baseline x10",
                "ratio");
    for (const Figure &f : figures)
        std::printf("%-32s %11.1f ms %11.1f ms %11.1f ms %7.2f\n", f.name, f.ms[0], f.ms[1],
                    f.ms[0] * 10, f.ms[1] / (f.ms[0] * 10));
    return 0;
}
