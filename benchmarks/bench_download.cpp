// Downloads 200 welds with their measurements from the simulated welder on a
// pseudo-terminal at 115200 baud, and prints the time taken against the wire
// time of the bytes exchanged, and the CPU time spent (the waits block on the
// link, so the CPU should be mostly idle).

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
#include <cstdio>
#include <sys/resource.h> // RUSAGE_THREAD needs _GNU_SOURCE, which g++ defines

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

void startWhenAsked()
{
    QTimer::singleShot(5, qApp, [] {
        if (FormStartPobierania && FormStartPobierania->isVisible()) {
            FormStartPobierania->CBPobierzPomiary->setChecked(true);
            FormStartPobierania->Button1->click();
        } else {
            startWhenAsked();
        }
    });
}

} // namespace

int main(int argc, char **argv)
{
    const bench::PrivateHome home;
    QApplication app(argc, argv);
    Paths::enterWorkingFolder();
    installPrompts(std::make_unique<bench::SilentPrompts>());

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
    WelderPort.SetPortName(QStringLiteral("\\\\.\\COM3"));
    WelderPort.SetBaudRate(Baud);
    WelderPort.Open();
    if (!WelderPort.PortOpened()) {
        std::fprintf(stderr, "could not open the simulator's terminal\n");
        return 1;
    }
    form.WelderConnected = true;
    form.NewerProtocol = true;

    startWhenAsked();
    QElapsedTimer clock;
    const double cpuBefore = cpuSeconds();
    clock.start();
    form.SBPobierzZgrzewyDoTabeliClick();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;
    WelderPort.Close();

    // Bytes on the wire: the frames sent, and the replies (register and count
    // lines, record lines with CR LF, measurement blocks with their 2 bytes).
    const int frames = 2 + 2 * Welds;
    qint64 received = 0;
    received += QByteArray::number(options.configRegister).size() + 2;
    received += QByteArray::number(Welds).size() + 2;
    for (const auto &weld : sim.welds())
        received += weld.line.size() + 2 + MeasurementBlockSize + MeasurementTrailerSize;
    const qint64 bytes = qint64(frames) * CommandFrameSize + received;
    const double wire = double(bytes) * 10.0 / Baud;

    const int rows = form.Grid->rowCount() - 1;
    std::printf("download of %d welds with measurements at %d baud\n", rows, Baud);
    std::printf("  bytes on the wire : %lld (%d frames sent, %lld bytes received)\n",
                static_cast<long long>(bytes), frames, static_cast<long long>(received));
    std::printf("  wire time         : %.3f s\n", wire);
    std::printf("  download time     : %.3f s (%.1f%% of the wire time)\n", seconds,
                100.0 * seconds / wire);
    std::printf("  CPU time          : %.3f s (%.1f%% of the download time)\n", cpu,
                100.0 * cpu / seconds);
    return rows == Welds ? 0 : 2;
}
