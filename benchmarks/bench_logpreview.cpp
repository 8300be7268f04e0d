// The log preview of a 50 MB log, in one line and in lines of 100
// characters: "Pokaż log" until the text is painted, and the memory it takes
// beyond the window's (VmHWM after the window was shown empty), each the
// first showing in a fresh process. The baseline is reading the whole file
// into memory, the first step of what the preview did before.
#include "BenchTables.h"
#include "BenchWindow.h"

#include "dialogs/OknoPodgladu.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>

namespace {

constexpr qint64 LogBytes = 50ll << 20;

void writeLog(const QString &name, bool lines)
{
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
    // UTF-8 text with Polish letters, written in pieces to keep this
    // process's memory out of the figure.
    QByteArray piece;
    while (piece.size() < (1 << 20)) {
        QByteArray line =
            "2026-12-17 06:00:00 zgrzew " + QByteArray::number(piece.size())
            + " za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84 ";
        while (line.size() < 98)
            line += '.';
        piece += line.left(98) + (lines ? "\r\n" : "  ");
    }
    for (qint64 written = 0; written < LogBytes; written += piece.size())
        if (f.write(piece) != piece.size())
            std::abort();
}

struct Figures {
    double ms = 0;
    double extraMb = 0;
};

Figures showLog(const QString &name)
{
    TFOknoPodgladu window(nullptr, name);
    window.resize(700, 500);
    window.show();
    QApplication::processEvents();
    window.hide();
    QApplication::processEvents();
    if (!bench::resetPeakMemory())
        std::printf("peak memory can't be measured here\n");
    const double before = bench::peakMemoryMb();
    QElapsedTimer t;
    double ms = 0;
    QTimer::singleShot(0, &window, [&] {
        window.Memo1->viewport()->repaint();
        ms = double(t.nsecsElapsed()) / 1e6;
        window.SpeedButton1->click();
    });
    t.start();
    window.ShowLogFile();
    return {ms, bench::peakMemoryMb() - before};
}

double plainReadMs(const QString &name)
{
    QElapsedTimer t;
    t.start();
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly) || f.readAll().size() < LogBytes)
        std::abort();
    return double(t.nsecsElapsed()) / 1e6;
}

// `--show <file>` in a child process: prints "ms MB" of one first showing.
Figures inChild(const QString &name)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--show"), name});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        std::abort();
    const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
    return {out.value(0).toDouble(), out.value(1).toDouble()};
}

} // namespace

int main(int argc, char **argv)
{
    bench::WindowBench bench(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args[1] == QStringLiteral("--show")) {
        const Figures f = showLog(args[2]);
        std::printf("%.2f %.2f\n", f.ms, f.extraMb);
        return 0;
    }
    QTemporaryDir dir;
    std::printf("Log preview of a 50 MB UTF-8 log; medians of 5 fresh processes, wall clock;\n"
                "memory: peak beyond the window shown empty.\n");
    for (bool lines : {false, true}) {
        const QString name = dir.filePath(QStringLiteral("Solvarenko.log"));
        writeLog(name, lines);
        std::vector<double> times, memory, reads;
        for (int run = 0; run < 5; ++run) {
            const Figures f = inChild(name);
            times.push_back(f.ms);
            memory.push_back(f.extraMb);
            reads.push_back(plainReadMs(name));
        }
        const char *shape = lines ? "in lines of 100 characters" : "without line breaks";
        std::printf("\n50 MB %s\n", shape);
        bench::printFigure("shown and painted", bench::median(times), "ms",
                           "reading the whole file", bench::median(reads), "< 1000 ms");
        std::printf("%-44s %10.2f MB  | goal < 100 MB\n", "memory beyond the empty window",
                    bench::median(memory));
    }
    return 0;
}
