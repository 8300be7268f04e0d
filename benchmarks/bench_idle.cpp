// What the program costs while it waits: wake-ups of the GUI thread a second
// (its context switches) and the share of a core the whole process uses,
// with no welder and with an idle welder connected (the simulated welder on
// a pseudo-terminal, in a process of its own). The baseline is a bare main
// window of Qt in the same conditions. Each case runs in a fresh process;
// the cases alternate.
//
//   bench_idle [seconds per case, default 5] [rounds, default 2]

#include "BenchWindow.h"
#include "app/Mainform.h"
#include "app/StartUp.h"
#include "link/CommPort.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

// Context switches of one task (voluntary + involuntary).
qint64 switchesOf(const QString &statusFile)
{
    QFile f(statusFile);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    qint64 total = 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:")
            || line.startsWith("nonvoluntary_ctxt_switches:"))
            total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    return total;
}

qint64 guiThreadSwitches()
{
    return switchesOf(QStringLiteral("/proc/self/task/%1/status").arg(::getpid()));
}

// User and system time of the whole process, in clock ticks.
qint64 processTicks()
{
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    // Fields 14 and 15 of the file (utime, stime) are 11 and 12 after the name.
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

struct Sample {
    double wakeUpsPerSecond = 0;
    double corePercent = 0;
};

Sample measure(int seconds)
{
    QEventLoop settle; // the first paints and start-up work are over
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    const qint64 s0 = guiThreadSwitches();
    const qint64 t0 = processTicks();
    // The event loop runs until a single timer ends it: nothing else of
    // the benchmark's own wakes the thread.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const qint64 s1 = guiThreadSwitches();
    const qint64 t1 = processTicks();
    Sample s;
    s.wakeUpsPerSecond = double(s1 - s0) / seconds;
    s.corePercent = 100.0 * double(t1 - t0) / double(::sysconf(_SC_CLK_TCK)) / seconds;
    return s;
}

int runCase(const QString &which, int seconds, int &argc, char **argv)
{
    const bench::PrivateHome home;
    QApplication app(argc, argv);
    Paths::enterWorkingFolder();
    Sample s;
    if (which == QLatin1String("bare")) {
        QMainWindow w;
        w.showMaximized();
        s = measure(seconds);
    } else {
        installPrompts(std::make_unique<bench::SilentPrompts>());
        ApplicationWindows windows = CreateApplicationWindows();
        ShowMainWindow(windows);
        QProcess welder;
        if (which == QLatin1String("welder")) {
            const QString link = Paths::settingsFolder() + QStringLiteral("/ports/COM3");
            QDir().mkpath(QFileInfo(link).path());
            const QString sim = QCoreApplication::applicationDirPath()
                                + QStringLiteral("/../tools/welder-sim/welder-sim");
            welder.start(sim, {QStringLiteral("--link"), link});
            for (int i = 0; i < 200 && !QFileInfo::exists(link); ++i)
                QThread::msleep(10);
            WelderPort.SetPortName(QStringLiteral("COM3"));
            WelderPort.SetBaudRate(115200);
            WelderPort.Open();
            if (!WelderPort.PortOpened()) {
                std::fprintf(stderr, "the simulated welder did not come (%s)\n", qPrintable(sim));
                return 1;
            }
            windows.mainWindow->WelderConnected = true;
            windows.mainWindow->NewerProtocol = true;
            windows.mainWindow->ConnectionStatusChanged();
        }
        if (qEnvironmentVariableIsSet("BENCH_LIST_TIMERS"))
            for (QObject *o : windows.mainWindow->findChildren<QTimer *>())
                if (auto *t = qobject_cast<QTimer *>(o); t->isActive())
                    std::fprintf(stderr, "timer %s %d parent %s\n", qPrintable(t->objectName()),
                                 t->interval(), t->parent()->metaObject()->className());
        s = measure(seconds);
        WelderPort.Close();
        welder.terminate();
        welder.waitForFinished(2000);
    }
    std::printf("%f %f\n", s.wakeUpsPerSecond, s.corePercent);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && QByteArrayView(argv[1]) == "--case")
        return runCase(QString::fromLatin1(argv[2]), std::atoi(argv[3]), argc, argv);

    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
    const char *cases[] = {"bare", "program", "welder"};
    const char *names[] = {"bare main window (baseline)", "program, no welder",
                           "program, idle welder connected"};
    Sample sum[3];
    for (int r = 0; r < rounds; ++r)
        for (int c = 0; c < 3; ++c) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QString::fromLocal8Bit(argv[0]),
                    {QStringLiteral("--case"), QString::fromLatin1(cases[c]),
                     QString::number(seconds)});
            p.waitForFinished(seconds * 1000 + 60000);
            const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split(' ');
            sum[c].wakeUpsPerSecond += v.value(0).toDouble() / rounds;
            sum[c].corePercent += v.value(1).toDouble() / rounds;
        }
    std::printf("platform %s, %d s a case, %d rounds alternated, load average %s\n",
                bench::platformName().constData(), seconds, rounds,
                bench::loadAverage().constData());
    std::printf("%-34s %16s %12s %18s\n", "", "wake-ups/s (GUI)", "core %", "over baseline");
    for (int c = 0; c < 3; ++c)
        std::printf("%-34s %16.1f %12.2f %18.1f\n", names[c], sum[c].wakeUpsPerSecond,
                    sum[c].corePercent, sum[c].wakeUpsPerSecond - sum[0].wakeUpsPerSecond);
    return 0;
}
