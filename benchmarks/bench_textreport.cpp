// The text reports over large tables:
//  - building the simplified and the full report, putting the full report
//    into the main window's Editor, and the 80-column export. Each figure for
//    100,000 welds is printed against a baseline of ten times the figure for
//    10,000 welds; a ratio near 1 means the work grows linearly with the welds.
//  - the full report and the 80-column export of 1,000,000 welds saved from a
//    shown main window through their commands, each in a process of its own:
//    the time against the same report written straight into a file without
//    the window; the peak memory beyond the table held, against the report's
//    bytes; the longest the window went without running its events (a 10 ms
//    timer's longest gap); and how soon the progress window's cancel ends it.
//  - the full report of a tenth of those welds into the hidden editor (the
//    welding protocol's lines), against the lines joined and set at once.
//
//   bench_textreport [--welds N]                 everything (N: the large table)
//   bench_textreport --large KIND N [--cancel MS] one large figure (KIND: full,
//                                                simplified, export, plain-full,
//                                                plain-export, editor, editor-joined)

#include "BenchTables.h"
#include "BenchWindow.h"
#include "app/Mainform.h"
#include "platform/Paths.h"
#include "records/GridData.h"
#include "records/StringGrid.h"
#include "reports/ChunkedReport.h"
#include "reports/FixedWidthExport.h"
#include "reports/TextReport.h"
#include "transfers/PobieranieDanych.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

// Welds of 20,000 construction sites, 50 in a row at each (the 80-column
// export's blocks), with every error code.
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

// One large figure, printed as "ms peak-beyond-the-table-MB report-MB
// longest-gap-ms cancel-ms process-peak-MB" (cancel -1 when not asked for).
int largeFigure(const QString &kind, int welds, int cancelAfterMs)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("report.txt"));
    installPrompts(std::make_unique<bench::SavePrompts>(target));
    TMForm form;
    form.resize(1280, 900);
    form.show();
    TFPobieranieDanych progressWindow;
    form.AttachProgressWindow(progressWindow);
    form.ResetWeldTable(QStringLiteral("DAT"));
    fill(form.Grid->cellsData(), welds);
    form.Grid->refresh();
    form.ShowWelderIdentification(QStringLiteral("YJ90BSC 0123"));
    form.WelderConfigRegister = 0x02; // the wide full report
    QApplication::processEvents();
    if (!bench::resetPeakMemory()) {
        std::printf("peak memory can't be measured here\n");
        return 1;
    }
    const double before = bench::peakMemoryMb();

    QElapsedTimer sinceTick;
    double longestGap = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.start();
    });
    QElapsedTimer sinceCancel;
    if (cancelAfterMs > 0)
        QTimer::singleShot(cancelAfterMs, &progressWindow, [&] {
            sinceCancel.start();
            progressWindow.Button->click();
        });

    const GridData &grid = form.Grid->cellsData();
    QElapsedTimer t;
    tick.start();
    sinceTick.start();
    t.start();
    if (kind == QLatin1String("full")) {
        form.SaveTextReport(TextReport::Full);
    } else if (kind == QLatin1String("simplified")) {
        form.SaveTextReport(TextReport::Simplified);
    } else if (kind == QLatin1String("export")) {
        form.ExportTextReport(target);
    } else if (kind == QLatin1String("editor")) {
        form.BuildTextReport(TextReport::Full);
    } else if (kind == QLatin1String("editor-joined")) {
        // The way before: every line in a list, joined, then set at once.
        TextReport::Builder builder(
            {&grid, QStringLiteral("DAT"), 0, 0x02, QStringLiteral("YJ90BSC 0123")});
        form.Editor->setPlainText(builder.build(TextReport::Full).join(QLatin1Char('\n')));
    } else if (kind == QLatin1String("plain-full")) {
        TextReport::FileWriter report(
            {&grid, QStringLiteral("DAT"), 0, 0x02, QStringLiteral("YJ90BSC 0123")},
            TextReport::Full);
        writeReportFile(target, report, 1000);
    } else {
        FixedWidthExport::TableReport table;
        table.grid = &grid;
        table.dataKind = QStringLiteral("DAT");
        table.identification = QStringLiteral("YJ90BSC 0123");
        FixedWidthExport::TableReportWriter report(table);
        writeReportFile(target, report, 1000);
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    longestGap = std::max(longestGap, double(sinceTick.nsecsElapsed()) / 1e6);
    const double cancelMs = sinceCancel.isValid() ? double(sinceCancel.nsecsElapsed()) / 1e6 : -1;
    const double peak = bench::peakMemoryMb();
    std::printf("%.1f %.1f %.1f %.1f %.1f %.1f\n", ms, peak - before,
                double(QFileInfo(target).size()) / (1 << 20), longestGap, cancelMs, peak);
    return 0;
}

// The figures of a large run in a process of its own.
QList<double> largeChild(const QStringList &args)
{
    return bench::childFigures(QStringList{QStringLiteral("--large")} + args);
}

int largeFigures(int welds)
{
    const QString n = QString::number(welds);
    std::printf("\n%d welds saved from the shown main window through the commands (each in a "
                "process of its own):\n",
                welds);
    struct Large {
        const char *kind, *plain, *what;
    } runs[] = {{"full", "plain-full", "full report (125 wide), time"},
                {"export", "plain-export", "80-column export, time"}};
    for (const Large &r : runs) {
        const QList<double> f = largeChild({QString::fromLatin1(r.kind), n});
        const QList<double> plain = largeChild({QString::fromLatin1(r.plain), n});
        const QList<double> cancel = largeChild(
            {QString::fromLatin1(r.kind), n, QStringLiteral("--cancel"), QStringLiteral("1000")});
        if (f.size() < 6 || plain.size() < 6 || cancel.size() < 6) {
            std::printf("  (not measured)\n");
            continue;
        }
        bench::printFigure(r.what, f[0], "ms", "written without the window", plain[0], "");
        bench::printFigure("  peak memory beyond the table held", f[1], "MB", "the report's bytes",
                           f[2], "< 3");
        bench::printFigure("  longest the window ran no events", f[3], "ms", "the bound", 500,
                           "< 1");
        bench::printFigure("  cancel 1 s in: until the command returns", cancel[4], "ms",
                           "the bound", 500, "< 1");
        std::printf("    (the process's peak, table and window included, %.1f MB; without the "
                    "window: peak beyond the table %.1f MB)\n",
                    f[5], plain[1]);
    }
    // The full report into the hidden editor, as the welding protocol takes
    // its lines, on a tenth of the table.
    const QString tenth = QString::number(std::max(1, welds / 10));
    const QList<double> editor = largeChild({QStringLiteral("editor"), tenth});
    const QList<double> joined = largeChild({QStringLiteral("editor-joined"), tenth});
    if (editor.size() < 6 || joined.size() < 6)
        return 0;
    std::printf("\n%d welds: the full report into the hidden editor (the welding protocol's "
                "lines):\n",
                welds / 10);
    bench::printFigure("time", editor[0], "ms", "lines joined and set at once", joined[0], "");
    bench::printFigure("  peak memory beyond the table held", editor[1], "MB",
                       "lines joined and set at once", joined[1], "< 1");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const bench::PrivateHome home;
    QApplication app(argc, argv);
    Paths::enterWorkingFolder();
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("--large")) {
        const qsizetype cancel = args.indexOf(QStringLiteral("--cancel"));
        return largeFigure(args[2], args[3].toInt(),
                           cancel > 0 ? args.value(cancel + 1).toInt() : 0);
    }
    int largeWelds = 1000000;
    if (const qsizetype w = args.indexOf(QStringLiteral("--welds")); w > 0)
        largeWelds = args.value(w + 1).toInt();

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
    std::fflush(stdout);
    return largeFigures(largeWelds);
}
