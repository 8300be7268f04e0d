#pragma once
// What the benchmarks share: weld tables made up row by row, the clocks, the
// process's peak memory (BenchWindow.h: the main window's set-up).

#include "records/GridData.h"
#include "records/WeldTable.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace bench {

// How the texts of a made-up table repeat.
enum class Texts {
    Repeating, // 37 operators, 101 locations, 13 references: a welder's memory
    Distinct,  // every operator, location and reference its own
};

// One weld row of the DAT layout (through setRowCells, so that the same
// benchmark builds against older tables too); `series` fills the four measurement
// columns (32 fields of 7 characters each, as a download writes them).
inline void weldRow(QStringList &row, int r, Texts texts, bool series)
{
    const bool distinct = texts == Texts::Distinct;
    row.clear();
    auto add = [&row](const QString &text) { row << text; };
    add(QString::number(r % 10000).rightJustified(4));
    add(QStringLiteral("%1.%2.%3")
            .arg(1 + r % 28, 2, 10, QLatin1Char('0'))
            .arg(1 + r / 28 % 12, 2, 10, QLatin1Char('0'))
            .arg(2015 + r / 336 % 10));
    add(QStringLiteral("%1:%2")
            .arg(r / 60 % 24, 2, 10, QLatin1Char('0'))
            .arg(r % 60, 2, 10, QLatin1Char('0')));
    add(QStringLiteral("Łukasz Żółkiewski %1").arg(distinct ? r : r % 37));
    add(QStringLiteral("%1 Gdańsk budowa %2").arg(r % 90 + 10).arg(distinct ? r : r % 101));
    add(QStringLiteral("REF-%1").arg(distinct ? r : r % 13).leftJustified(20));
    add(QStringLiteral("A"));
    for (int c = 7; c <= 20; ++c)
        add(QString::number(100 + (r * c) % 37).rightJustified(4));
    add(QStringLiteral("OK"));
    add(QString::number(r % 7 == 0 ? 16 : 0));
    add(QString::number(r % 5 * 64));
    add(QStringLiteral("%1").arg(r, 24, 10, QLatin1Char('0')));
    for (int c = 25; c <= 28; ++c)
        add(QStringLiteral("TR%1-%2").arg(c).arg(r).leftJustified(26));
    for (int c = 29; c <= 36; ++c)
        add(QStringLiteral("%1").arg(49.5 + (r % 11) / 10.0, 0, 'f', 2));
    if (!series)
        return;
    for (int s = 0; s < 4; ++s) {
        QString text;
        text.reserve(32 * 7);
        for (int k = 0; k < 32; ++k)
            text += QString::number(double((r + k * 7 + s * 13) % 4000) / 10.0, 'f', 1)
                        .rightJustified(7);
        add(text);
    }
}

inline GridData weldTable(int welds, Texts texts, bool series)
{
    GridData grid(WeldTable::ColumnCount, welds + 1);
    QStringList row;
    for (int r = 1; r <= welds; ++r) {
        weldRow(row, r, texts, series);
        grid.setRowCells(r, row);
    }
    return grid;
}

inline double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The shortest wall-clock time of `runs` runs of `step`, in milliseconds.
inline double bestMs(int runs, const std::function<void()> &step)
{
    double best = -1;
    for (int n = 0; n < runs; ++n) {
        QElapsedTimer t;
        t.start();
        step();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

// The middle one of `figures` (the upper of the two middle ones).
inline double median(std::vector<double> figures)
{
    std::sort(figures.begin(), figures.end());
    return figures.empty() ? 0 : figures[figures.size() / 2];
}

// The process's peak resident memory (VmHWM) in MB; -1 where it can't be read.
inline double peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// The process's resident memory now (VmRSS) in MB.
inline double residentMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Starts the peak over from what the process holds now; false where the
// system does not allow it.
inline bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// One line of a figure with its baseline and their ratio.
inline void printFigure(const char *what, double value, const char *unit, const char *baselineWhat,
                        double baseline, const char *goal)
{
    std::printf("%-44s %10.2f %-3s | baseline %-34s %10.2f %-3s | ratio %6.2f | goal %s\n", what,
                value, unit, baselineWhat, baseline, unit, baseline > 0 ? value / baseline : 0.0,
                goal);
}

} // namespace bench
