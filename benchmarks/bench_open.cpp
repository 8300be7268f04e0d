// Opening weld tables in the main window as File > Open does it (load, filter
// run, first paint), with every operator, location and reference distinct:
//  - 10,000, 100,000 and 1,000,000 welds in .dat files, 10,000 and 100,000 in
//    .xls files, and the growth per 10x (linear: 10);
//  - the first open of 100,000 welds in a fresh process through the menu's
//    action until painted, against a plain loop that deciphers, decodes and
//    splits the same file (each in fresh processes, alternated; medians);
//  - the peak memory of opening and holding 100,000 welds with and without
//    their measurement series, and 1,000,000 with them (each in a process of
//    its own, its window on a display: DISPLAY's, or without one a virtual
//    display through `xvfb-run -a`; QT_QPA_PLATFORM=offscreen measures
//    without a display's own costs).
//
//   bench_open                        everything
//   bench_open --memory N [--series]  one memory figure (used by the above):
//                                     welds, peak, the empty window's peak,
//                                     held, the file's MB, the platform
//   bench_open --first-open FILE      one first open through the menu (the same)
//   bench_open --plain-loop FILE      one run of the plain loop (the same)
//   bench_open --open N               one opening of N welds (for a profiler)

#include "BenchTables.h"
#include "BenchWindow.h"

#include "app/Mainform.h"
#include "link/CommandFrame.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "records/ReportFile.h"
#include "records/StringGrid.h"
#include "records/TableFile.h"
#include "util/Cp1250.h"
#include "util/Rc4.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

QString writeDat(const QString &folder, int welds, bool series)
{
    const QString name = QStringLiteral("%1/welds-%2%3.dat")
                             .arg(folder)
                             .arg(welds)
                             .arg(series ? QStringLiteral("-series") : QString());
    if (!QFile::exists(name)
        && !WriteReportFile(name, bench::weldTable(welds, bench::Texts::Distinct, series),
                            QStringLiteral("YJ90BSC 0123"))
                .ok())
        qFatal("cannot write %s", qPrintable(name));
    return name;
}

QString writeXls(const QString &folder, int welds)
{
    const QString name = QStringLiteral("%1/welds-%2.xls").arg(folder).arg(welds);
    if (!QFile::exists(name)
        && !WriteTableFile(name, bench::weldTable(welds, bench::Texts::Distinct, false),
                           QStringLiteral("YJ90BSC 0123"))
                .ok())
        qFatal("cannot write %s", qPrintable(name));
    return name;
}

// The file opened in a shown main window as File > Open does it: the load,
// the filter run that follows it, and the paint. Milliseconds of wall clock;
// `cpu` gets the processor time.
double openInWindow(const QString &fileName, int welds, double *cpu = nullptr)
{
    TMForm form;
    form.resize(1280, 900);
    form.show();
    QApplication::processEvents();
    QElapsedTimer t;
    const double cpuBefore = bench::cpuMs();
    t.start();
    form.LoadReportFile(fileName);
    const double load = double(t.nsecsElapsed()) / 1e6;
    form.ComboOperatorChange();
    const double filter = double(t.nsecsElapsed()) / 1e6;
    QApplication::processEvents();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (cpu)
        *cpu = bench::cpuMs() - cpuBefore;
    if (qEnvironmentVariableIsSet("BENCH_PHASES"))
        std::printf("  load %.1f, filter %.1f, paint %.1f ms\n", load, filter - load, ms - filter);
    if (form.Grid->rowCount() != welds + 1)
        qFatal("%s: %d rows read", qPrintable(fileName), form.Grid->rowCount() - 1);
    return ms;
}

// What opening can't go below: reading the file's bytes (into memory held
// already, so that only the reading counts), and deciphering and decoding its
// records into texts.
double plainReadMs(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(fileName));
    QByteArray buffer(f.size(), '\0');
    return bench::bestMs(3, [&] {
        f.seek(0);
        if (f.read(buffer.data(), buffer.size()) != buffer.size())
            qFatal("cannot read %s", qPrintable(fileName));
    });
}

// The plain loop: the file read, each record deciphered, decoded to text and
// split at its ";" into the cells' texts (views of the decoded text).
double plainLoopMs(const QString &fileName)
{
    QElapsedTimer t;
    t.start();
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(fileName));
    const QByteArray bytes = f.readAll();
    if (qEnvironmentVariableIsSet("BENCH_PHASES"))
        std::fprintf(stderr, "read %.1f\n", double(t.nsecsElapsed()) / 1e6);
    const char *p = bytes.constData();
    qsizetype pos = 13;
    pos += 2 + ((uchar(p[pos]) << 8) | uchar(p[pos + 1])) + 2;
    QByteArray plain;
    qsizetype cells = 0, characters = 0;
    while (pos + 2 <= bytes.size()) {
        const int length = (uchar(p[pos]) << 8) | uchar(p[pos + 1]);
        plain = bytes.mid(pos + 2, length);
        CryptWithProtocolKey(plain.data(), plain.size());
        const QString text = Cp1250::decode(plain);
        for (const QStringView cell : QStringView(text).tokenize(u';')) {
            ++cells;
            characters += cell.size();
        }
        pos += 2 + length + 2;
    }
    if (cells == 0 || characters == 0)
        qFatal("nothing decoded");
    return double(t.nsecsElapsed()) / 1e6;
}

// The first open of a process: the window shown, File > Open chosen, the file
// loaded, filtered and painted. Milliseconds of wall clock.
double firstOpenMs(const QString &fileName)
{
    installPrompts(std::make_unique<bench::SilentPrompts>(fileName));
    TMForm form;
    form.resize(1280, 900);
    form.show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    form.Otwrz1->trigger();
    QApplication::processEvents();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (form.Grid->rowCount() < 3)
        qFatal("%s: nothing opened", qPrintable(fileName));
    return ms;
}

// The median of `runs` figures each printed by a fresh process of this
// program run with `args`.
double medianOfChildren(const QStringList &args, std::vector<double> &figures)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), args);
    child.waitForFinished(-1);
    figures.push_back(child.readAllStandardOutput().trimmed().toDouble());
    return bench::median(figures);
}

double decipherAndDecodeMs(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(fileName));
    const QByteArray bytes = f.readAll();
    return bench::bestMs(3, [&] {
        const char *p = bytes.constData();
        qsizetype pos = 13;
        pos += 2 + ((uchar(p[pos]) << 8) | uchar(p[pos + 1])) + 2;
        QByteArray plain;
        qsizetype texts = 0;
        while (pos + 2 <= bytes.size()) {
            const int length = (uchar(p[pos]) << 8) | uchar(p[pos + 1]);
            plain = bytes.mid(pos + 2, length);
            CryptWithProtocolKey(plain.data(), plain.size());
            texts += Cp1250::decode(plain).size();
            pos += 2 + length + 2;
        }
        if (texts == 0)
            qFatal("nothing decoded");
    });
}

// One process's peak memory for opening and holding `welds` welds.
int memoryFigure(const QString &folder, int welds, bool series)
{
    const QString name = writeDat(folder, welds, series);
    TMForm form;
    form.resize(1280, 900);
    form.show();
    QApplication::processEvents();
    if (!bench::resetPeakMemory()) {
        std::printf("peak memory can't be measured here\n");
        return 0;
    }
    const double window = bench::peakMemoryMb();
    form.LoadReportFile(name);
    form.ComboOperatorChange();
    QApplication::processEvents();
    const double peak = bench::peakMemoryMb();
    const double held = bench::residentMemoryMb();
    std::printf("%d %.1f %.1f %.1f %.1f %s\n", welds, peak, window, held,
                double(QFileInfo(name).size()) / (1 << 20),
                qPrintable(QGuiApplication::platformName()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The memory figures are taken in a window on a display.
    const bool platformNamed = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (argc >= 2 && std::strcmp(argv[1], "--memory") == 0 && !bench::drawOnDisplay(argv))
        return 1;
    bench::WindowBench bench(argc, argv);
    QApplication &app = bench.app();
    const QStringList args = app.arguments();

    // Files are kept between runs in the build folder: writing 1,000,000
    // welds takes a while.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-files");
    QDir().mkpath(folder);

    if (args.size() >= 3 && args[1] == QLatin1String("--memory"))
        return memoryFigure(folder, args[2].toInt(), args.contains(QStringLiteral("--series")));
    if (args.size() >= 3 && args[1] == QLatin1String("--first-open")) {
        std::printf("%.3f\n", firstOpenMs(args[2]));
        return 0;
    }
    if (args.size() >= 3 && args[1] == QLatin1String("--plain-loop")) {
        std::printf("%.3f\n", plainLoopMs(args[2]));
        return 0;
    }
    if (args.size() >= 3 && args[1] == QLatin1String("--open")) {
        const int welds = args[2].toInt();
        std::printf("open %d welds: %.1f ms\n", welds,
                    openInWindow(writeDat(folder, welds, false), welds));
        return 0;
    }

    std::printf("Opening .dat and .xls files in the main window (load, filter run, paint),\n"
                "every operator, location and reference distinct; best of runs, wall clock.\n\n");
    double previous = 0, previousCpu = 0;
    int previousWelds = 0;
    double open100k = 0;
    struct Size {
        int welds;
        bool xls;
    };
    for (const Size size : {Size{10000, false}, Size{100000, false}, Size{1000000, false},
                            Size{10000, true}, Size{100000, true}}) {
        const int welds = size.welds;
        if (welds == 10000) {
            std::printf(size.xls ? "\n.xls\n" : ".dat\n");
            previousWelds = 0;
        }
        const QString name = size.xls ? writeXls(folder, welds) : writeDat(folder, welds, false);
        const int runs = welds >= 1000000 ? 2 : 3;
        double best = -1, bestCpu = -1;
        for (int n = 0; n < runs; ++n) {
            double cpu = 0;
            const double ms = openInWindow(name, welds, &cpu);
            best = best < 0 ? ms : std::min(best, ms);
            bestCpu = bestCpu < 0 ? cpu : std::min(bestCpu, cpu);
        }
        const QString what = QStringLiteral("open %1 welds").arg(welds);
        const QString whatCpu = QStringLiteral("  processor time of it");
        if (previousWelds == 0) {
            bench::printFigure(qPrintable(what), best, "ms", "(first size)", best, "-");
            bench::printFigure(qPrintable(whatCpu), bestCpu, "ms", "(first size)", bestCpu, "-");
        } else {
            const QString base = QStringLiteral("10 x the %1 welds").arg(previousWelds);
            bench::printFigure(qPrintable(what), best, "ms", qPrintable(base), 10 * previous,
                               "ratio about 1 (growth 10 per 10x)");
            bench::printFigure(qPrintable(whatCpu), bestCpu, "ms", qPrintable(base),
                               10 * previousCpu, "ratio about 1 (growth 10 per 10x)");
        }
        if (welds == 100000 && !size.xls)
            open100k = best;
        previous = best;
        previousCpu = bestCpu;
        previousWelds = welds;
    }

    const QString name = writeDat(folder, 100000, false);
    std::printf("\n");
    bench::printFigure("open 100000 welds", open100k, "ms", "plain read of the file",
                       plainReadMs(name), "under 600 ms with a plain read under 10 ms");
    bench::printFigure("open 100000 welds", open100k, "ms", "deciphering and decoding alone",
                       decipherAndDecodeMs(name), "ratio at most 3");

    // The first open in a fresh process, as the user waits for it.
    constexpr int FreshRuns = 7;
    std::vector<double> opens, loops;
    double firstOpen = 0, plainLoop = 0;
    for (int n = 0; n < FreshRuns; ++n) {
        firstOpen = medianOfChildren({QStringLiteral("--first-open"), name}, opens);
        plainLoop = medianOfChildren({QStringLiteral("--plain-loop"), name}, loops);
    }
    std::printf(
        "\nFirst open in a fresh process through File > Open until painted, median of %d:\n",
        FreshRuns);
    bench::printFigure("first open 100000 welds", firstOpen, "ms",
                       "decipher, decode and split loop", plainLoop,
                       "ratio at most 3, under 300 ms");

    std::printf("\nPeak memory of a process that opens and holds the welds (VmHWM), its window\n"
                "on a display unless QT_QPA_PLATFORM names a platform:\n");
    struct Memory {
        int welds;
        bool series;
        const char *what;
        const char *goal;
    };
    for (const Memory m :
         {Memory{100000, false, "peak, 100000 welds", "under 200 MB"},
          Memory{100000, true, "peak, 100000 welds with series", "under 300 MB"},
          Memory{1000000, true, "peak, 1000000 welds with series", "under 900 MB"}}) {
        const bool series = m.series;
        QStringList memoryArgs{QStringLiteral("--memory"), QString::number(m.welds)};
        if (series)
            memoryArgs << QStringLiteral("--series");
        QProcess child;
        if (!platformNamed) {
            // This process draws offscreen; the child goes on a display.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            child.setProcessEnvironment(env);
        }
        child.start(QCoreApplication::applicationFilePath(), memoryArgs);
        child.waitForFinished(-1);
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        if (f.size() < 6) {
            std::printf("  (not measured)\n");
            continue;
        }
        const double peak = f[1].toDouble(), window = f[2].toDouble(), held = f[3].toDouble();
        const double fileMb = f[4].toDouble();
        bench::printFigure(m.what, peak, "MB", "the empty window", window, m.goal);
        std::printf("    (held after the load %.1f MB; the file %.1f MB; platform %s)\n", held,
                    fileMb, f[5].constData());
    }
    return 0;
}
