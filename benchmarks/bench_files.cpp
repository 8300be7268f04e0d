// Writes and reads report files (.dat) and table files (.xls) of 4,000 and
// 100,000 welds and prints the time of each step.
#include "records/ReportFile.h"
#include "records/TableFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

GridData sampleTable(int welds)
{
    GridData grid(41, welds + 1);
    for (int r = 1; r <= welds; ++r) {
        grid.setCell(0, r, QString::number(r % 10000).rightJustified(4));
        grid.setCell(1, r,
                     QStringLiteral("%1.03.2024").arg(1 + r / 40 % 28, 2, 10, QLatin1Char('0')));
        grid.setCell(2, r,
                     QStringLiteral("%1:%2")
                         .arg(r / 60 % 24, 2, 10, QLatin1Char('0'))
                         .arg(r % 60, 2, 10, QLatin1Char('0')));
        grid.setCell(3, r, QStringLiteral("Łukasz Żółkiewski   "));
        grid.setCell(4, r, QStringLiteral("   Gdańsk budowa 7  "));
        grid.setCell(5, r, QStringLiteral("REF-%1").arg(r % 50).leftJustified(20));
        grid.setCell(6, r, QStringLiteral("A"));
        for (int c = 7; c <= 20; ++c)
            grid.setCell(c, r, QString::number(100 + (r * c) % 37).rightJustified(4));
        grid.setCell(22, r, QStringLiteral("00"));
        grid.setCell(23, r, QStringLiteral("00000"));
        grid.setCell(24, r, QStringLiteral("123456789012345678901234"));
        for (int c = 25; c <= 28; ++c)
            grid.setCell(c, r, QStringLiteral("TRACE").leftJustified(26));
        for (int c = 29; c <= 36; ++c)
            grid.setCell(c, r, QStringLiteral("%1").arg(49.5 + (r % 11) / 10.0, 0, 'f', 2));
    }
    return grid;
}

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Prints the wall-clock time and the processor time of one step (the latter
// tells more on a busy machine).
void measure(const char *what, int welds, const std::function<void()> &step)
{
    QElapsedTimer t;
    const double cpu = cpuMs();
    t.start();
    step();
    std::printf("%-12s %7d welds  %8.1f ms  (cpu %8.1f ms)\n", what, welds,
                double(t.nsecsElapsed()) / 1e6, cpuMs() - cpu);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    for (int welds : {4000, 100000}) {
        const GridData grid = sampleTable(welds);
        const QString dat = dir.filePath(QStringLiteral("bench.dat"));
        const QString xls = dir.filePath(QStringLiteral("bench.xls"));
        measure("write .dat", welds, [&] {
            if (!WriteReportFile(dat, grid, QStringLiteral("YJ90BSC 0123")).ok())
                std::abort();
        });
        measure("read .dat", welds, [&] {
            if (ReadReportFile(dat).recordCount != welds)
                std::abort();
        });
        // As the window loads it: with the plain-text copy for the text view.
        measure("  with copy", welds, [&] {
            if (ReadReportFile(dat, PlainCopy::With).recordCount != welds)
                std::abort();
        });
        measure("write .xls", welds, [&] {
            if (!WriteTableFile(xls, grid, QStringLiteral("YJ90BSC 0123")).ok())
                std::abort();
        });
        measure("read .xls", welds, [&] {
            if (ReadTableFile(xls).weldCount != welds)
                std::abort();
        });
    }
    return 0;
}
