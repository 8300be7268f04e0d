// Start-up: a fresh process to the first paint of the main window, against
// a bare Qt main window in the same conditions (the baseline, startup_bare:
// a menu bar, a tool bar, a status bar and a table, in a program that links
// Qt Widgets only, so it loads no more than a bare program does). Each run is
// a process of its own, timed from its start by this program until it says
// it painted; the two cases alternate.
//
//   bench_startup [rounds, default 10]

#include "BenchWindow.h"
#include "BuildSettings.h"
#include "FirstPaint.h"
#include "app/AboutBox.h"
#include "app/Application.h"
#include "app/Mainform.h"
#include "app/StartUp.h"
#include "online/WebPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// What main() does, up to the first paint.
int runProgram(int &argc, char **argv)
{
    PrepareWebEngine();
    TApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(BuildSettings::ProgramName));
    QApplication::setWindowIcon(ProgramIcon());
    FirstPaint firstPaint;
    Paths::enterWorkingFolder();
    installPrompts(std::make_unique<bench::SilentPrompts>());
    ApplicationWindows windows = CreateApplicationWindows();
    windows.mainWindow->installEventFilter(&firstPaint);
    ShowMainWindow(windows);
    return app.exec();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && QByteArrayView(argv[1]) == "--case")
        return runProgram(argc, argv);

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    // Both cases start with the same empty home and platform.
    const bench::PrivateHome home;
    const QString self = QString::fromLocal8Bit(argv[0]);
    const QString bare = QFileInfo(self).absolutePath() + QStringLiteral("/startup_bare");
    std::vector<double> ms[2];
    for (int r = 0; r < rounds; ++r)
        for (int c = 0; c < 2; ++c) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QElapsedTimer t;
            t.start();
            if (c == 0)
                p.start(bare, {});
            else
                p.start(self, {QStringLiteral("--case"), QStringLiteral("program")});
            p.waitForReadyRead(60000);
            const double elapsed = double(t.nsecsElapsed()) / 1e6;
            if (p.readAllStandardOutput().startsWith("painted"))
                ms[c].push_back(elapsed);
            p.waitForFinished(10000);
        }
    std::printf("platform %s, %d rounds alternated, medians, load average %s\n",
                bench::platformName().constData(), rounds, bench::loadAverage().constData());
    if (ms[0].empty() || ms[1].empty()) {
        std::fprintf(stderr, "%s did not paint\n",
                     ms[0].empty() ? qPrintable(bare) : "the program");
        return 1;
    }
    const double baseline = median(ms[0]), program = median(ms[1]);
    std::printf("%-40s %10s %10s %7s\n", "", "figure", "baseline", "ratio");
    std::printf("%-40s %7.1f ms %7.1f ms %7.2f\n", "process start to first paint", program,
                baseline, program / baseline);
    return 0;
}
