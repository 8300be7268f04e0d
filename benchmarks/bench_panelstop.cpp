// How long the service panel's "Zgrzew STOP" takes from the click to its
// frame at the welder while the panel waits for the slowest reply it reads:
// "Programuj ustawienia ADC", a multi-line reply, from a simulated welder on
// a pseudo-terminal at 115200 baud that sends bytes without a line end all
// the time and never answers. The click comes at set times into the wait;
// once its frame is at the welder the progress window's cancel ends the
// command. Real clock, the panel shown (offscreen unless a platform is named).

#include "BenchTables.h"
#include "BenchWindow.h"
#include "app/Mainform.h"
#include "app/ServicePanelHost.h"
#include "link/CommPort.h"
#include "platform/Paths.h"
#include "service/AdcPage.h"
#include "service/PanelSerwis.h"
#include "transfers/PobieranieDanych.h"
#include "weldersim/WelderSimulator.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int Baud = 115200;
constexpr int StopKey = 11;
// When the user clicks, in ms after the command went out.
constexpr int ClickAtMs[] = {1630, 2210, 3370, 4890, 7130};

qint64 nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char **argv)
{
    bench::WindowBench bench(argc, argv);

    const QString link = Paths::settingsFolder() + QStringLiteral("/ports/COM3");
    QDir().mkpath(Paths::settingsFolder() + QStringLiteral("/ports"));
    std::atomic<qint64> keyAtUs{-1};
    weldersim::SimulatorOptions options;
    options.linkPath = link;
    options.speed = Baud;
    options.babble = true;
    // Every "P" (the odd frames) goes unanswered; the stops in between reach the welder.
    for (int k = 0; k < int(std::size(ClickAtMs)); ++k)
        options.silentFrames.insert(2 * k + 1);
    options.keyPressed = [&keyAtUs](int code) {
        if (code == StopKey)
            keyAtUs = nowUs();
    };
    weldersim::WelderSimulator sim(options);
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
        return 1;
    }

    TMForm form;
    new TFPobieranieDanych(&form);
    form.TechnicianMode = true;
    auto *panel = new TPanelSerwisowy(std::make_unique<MainWindowPanelHost>(form), &form);
    WelderPort.SetPortName(QStringLiteral("\\\\.\\COM3"));
    WelderPort.SetBaudRate(Baud);
    WelderPort.Open();
    if (!WelderPort.PortOpened()) {
        std::fprintf(stderr, "could not open the simulator's terminal\n");
        return 1;
    }
    form.WelderConnected = true;
    form.NewerProtocol = true;
    form.show();
    form.SBPanelSerwisowyClick();
    QApplication::processEvents();
    auto *stop = panel->findChild<QPushButton *>(QStringLiteral("SpeedButton51"));
    auto *adc = panel->page<AdcPage>();

    std::vector<double> delays;
    for (const int clickAtMs : ClickAtMs) {
        keyAtUs = -1;
        // The user's click, then the cancel once the frame is at the welder.
        const qint64 startUs = nowUs();
        QTimer::singleShot(clickAtMs, Qt::PreciseTimer, panel, [&] { stop->click(); });
        QTimer cancel;
        QObject::connect(&cancel, &QTimer::timeout, panel, [&] {
            if (keyAtUs >= 0 && FPobieranieDanych->isVisible()) {
                cancel.stop();
                FPobieranieDanych->Button->click();
            }
        });
        cancel.start(10);
        adc->Button9Click();
        cancel.stop();
        if (keyAtUs < 0) {
            std::fprintf(stderr, "STOP did not reach the welder (click at %d ms)\n", clickAtMs);
            return 2;
        }
        const double delayMs = double(keyAtUs - startUs) / 1000.0 - clickAtMs;
        std::printf("click %5d ms into the wait: frame at the welder %7.1f ms later\n", clickAtMs,
                    delayMs);
        delays.push_back(delayMs);
    }
    WelderPort.Close();

    std::vector<double> sorted = delays;
    std::sort(sorted.begin(), sorted.end());
    std::printf("STOP during \"Programuj ustawienia ADC\" with a welder sending bytes without a "
                "line end, %zu clicks at %d baud\n",
                delays.size(), Baud);
    bench::printFigure("click to frame, slowest", sorted.back(), "ms", "the bound", 500,
                       "< 500 ms");
    bench::printFigure("click to frame, median", bench::median(delays), "ms", "the bound", 500,
                       "< 500 ms");
    return sorted.back() < 500 ? 0 : 3;
}
