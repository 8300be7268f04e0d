// Downloads 200 welds from the simulated welder on a pseudo-terminal at
// 115200 baud into the shown main window, with and without their measurement
// series (runs alternated), and prints the median time taken against the wire
// time of the bytes exchanged, and the CPU time spent (the waits block on the
// link, so the CPU should be mostly idle). With --hidden the window is not
// shown (the exchange and the table without their painting).

#include "BenchTables.h"
#include "BenchWindow.h"
#include "app/Mainform.h"
#include "link/CommPort.h"
#include "link/CommandFrame.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "records/StringGrid.h"
#include "transfers/PobieranieDanych.h"
#include "transfers/WybierzDaneDoPobrania.h"
#include "weldersim/WelderSimulator.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h> // RUSAGE_THREAD needs _GNU_SOURCE, which g++ defines
#include <vector>

namespace {

constexpr int Welds = 200;
constexpr int Baud = 115200;

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u); // this thread only: the simulator runs on its own
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
           + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void startWhenAsked(bool series)
{
    QTimer::singleShot(5, qApp, [series] {
        if (FormStartPobierania && FormStartPobierania->isVisible()) {
            FormStartPobierania->CBPobierzPomiary->setChecked(series);
            FormStartPobierania->Button1->click();
        } else {
            startWhenAsked(series);
        }
    });
}

} // namespace

int main(int argc, char **argv)
{
    bench::WindowBench bench(argc, argv);
    QApplication &app = bench.app();

    const QString link = Paths::settingsFolder() + QStringLiteral("/ports/COM3");
    QDir().mkpath(Paths::settingsFolder() + QStringLiteral("/ports"));
    weldersim::SimulatorOptions options;
    options.linkPath = link;
    options.welds = Welds;
    options.speed = Baud;
    weldersim::WelderSimulator sim(options);
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
        return 1;
    }

    TMForm form;
    new TFPobieranieDanych(&form);
    form.resize(1280, 900);
    const bool hidden = app.arguments().contains(QStringLiteral("--hidden"));
    if (!hidden)
        form.show();
    QApplication::processEvents();
    WelderPort.SetPortName(QStringLiteral("\\\\.\\COM3"));
    WelderPort.SetBaudRate(Baud);
    WelderPort.Open();
    if (!WelderPort.PortOpened()) {
        std::fprintf(stderr, "could not open the simulator's terminal\n");
        return 1;
    }
    form.WelderConnected = true;
    form.NewerProtocol = true;

    // Bytes on the wire: the frames sent, and the replies (register and count
    // lines, record lines with CR LF, measurement blocks with their 2 bytes).
    const auto wireBytes = [&](bool series, int *frames) {
        *frames = 2 + (series ? 2 : 1) * Welds;
        qint64 received = 0;
        received += QByteArray::number(options.configRegister).size() + 2;
        received += QByteArray::number(Welds).size() + 2;
        for (const auto &weld : sim.welds())
            received +=
                weld.line.size() + 2 + (series ? MeasurementBlockSize + MeasurementTrailerSize : 0);
        return qint64(*frames) * CommandFrameSize + received;
    };

    constexpr int Runs = 5;
    std::vector<double> times[2], cpus[2];
    bool complete = true;
    for (int run = 0; run < Runs; ++run) {
        for (const bool series : {true, false}) {
            // What the last run brought counts as saved: no question before the download.
            form.DataModified = false;
            startWhenAsked(series);
            QElapsedTimer clock;
            const double cpuBefore = cpuSeconds();
            clock.start();
            form.SBPobierzZgrzewyDoTabeliClick();
            QApplication::processEvents(); // the last rows painted
            times[series].push_back(double(clock.nsecsElapsed()) / 1e9);
            cpus[series].push_back(cpuSeconds() - cpuBefore);
            complete &= form.Grid->rowCount() - 1 == Welds;
        }
    }
    WelderPort.Close();

    std::printf("download of %d welds at %d baud into the %s main window, median of %d runs\n",
                Welds, Baud, hidden ? "hidden" : "shown", Runs);
    for (const bool series : {true, false}) {
        int frames = 0;
        const qint64 bytes = wireBytes(series, &frames);
        const double wire = double(bytes) * 10.0 / Baud;
        const double seconds = bench::median(times[series]);
        const double cpu = bench::median(cpus[series]);
        std::printf("%s\n", series ? "with measurement series" : "without measurement series");
        std::printf("  bytes on the wire : %lld (%d frames sent)\n", static_cast<long long>(bytes),
                    frames);
        bench::printFigure("  download time", seconds * 1000, "ms", "wire time", wire * 1000,
                           "ratio at most 1.10");
        std::printf("  CPU time          : %.3f s (%.1f%% of the download time)\n", cpu,
                    100.0 * cpu / seconds);
    }
    return complete ? 0 : 2;
}
