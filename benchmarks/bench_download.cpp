// Downloads 200 welds from the simulated welder on a pseudo-terminal at
// 115200 baud into the shown main window, with and without their measurement
// series (runs alternated), and prints the median time taken against the wire
// time of the bytes exchanged, and the CPU time spent (the waits block on the
// link, so the CPU should be mostly idle).
//
//   (no option)      the main window at 1280x900, offscreen unless
//                    QT_QPA_PLATFORM names a platform
//   --hidden         the window not shown (the exchange and the table without
//                    their painting)
//   --maximised      the program's windows as it starts them, maximised on a
//                    display; without DISPLAY it runs itself again under
//                    `xvfb-run -a -s "-screen 0 1920x1080x24"`. Its runs
//                    alternate with runs of the window hidden: the same
//                    download without painting, in the same conditions
//   --accessibility  the same with the accessibility bridge on
//                    (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1) and a listener for
//                    every object, window and focus event registered on the
//                    accessibility bus, as a screen reader does; without a
//                    session bus it runs itself again under dbus-run-session
//   --paint-detail   also the widgets whose painting took longest
//
// Besides the wall clock, each case gives the download by the welder's own
// clock: from the first record request it received to the last byte of its
// last reply, against the wire time of the bytes of those exchanges (the
// requests too, which the simulator's terminal passes at once, and the
// replies alone). And how often the window painted: the weld table's rows,
// the main window, whole or in part.

#include "BenchTables.h"
#include "BenchWindow.h"
#include "app/Mainform.h"
#include "app/StartUp.h"
#include "link/CommPort.h"
#include "link/CommandFrame.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "records/StringGrid.h"
#include "transfers/PobieranieDanych.h"
#include "transfers/WybierzDaneDoPobrania.h"
#include "weldersim/WelderSimulator.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <sys/resource.h> // RUSAGE_THREAD needs _GNU_SOURCE, which g++ defines
#include <unistd.h>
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

bool hasOption(int argc, char **argv, const char *option)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0)
            return true;
    return false;
}

// Without a session bus, runs the benchmark again under dbus-run-session
// (which ends the bus with it). Returns only when there is a bus, or none can
// be had (false).
bool onSessionBus(char **argv)
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    std::vector<char *> args{const_cast<char *>("dbus-run-session"), const_cast<char *>("--")};
    for (char **a = argv; *a; ++a)
        args.push_back(*a);
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    std::fprintf(stderr, "%s: no session bus, and dbus-run-session can't be run\n", argv[0]);
    return false;
}

// What a screen reader does first: asks the session bus for the accessibility
// bus and registers there for the events it follows. The listener lasts as
// long as the connection.
bool listenToAccessibilityEvents()
{
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusReply<QString> address = QDBusConnection::sessionBus().call(ask);
    if (!address.isValid()) {
        std::fprintf(stderr, "no accessibility bus: %s\n", qPrintable(address.error().message()));
        return false;
    }
    QDBusConnection bus =
        QDBusConnection::connectToBus(address.value(), QStringLiteral("bench-listener"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "can't reach the accessibility bus\n");
        return false;
    }
    for (const char *event : {"object:", "window:", "focus:"}) {
        QDBusMessage reg = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        reg << QString::fromLatin1(event);
        const QDBusMessage reply = bus.call(reg);
        if (reply.type() == QDBusMessage::ErrorMessage) {
            std::fprintf(stderr, "registering for %s: %s\n", event,
                         qPrintable(reply.errorMessage()));
            return false;
        }
    }
    return true;
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Counts what the main window paints: each widget's paints, those of the weld
// table's rows (the viewport) and of the main window itself, and of those the
// ones over (nearly) the whole of it; and the processor time the paint passes
// take (the window's updates, and repaints made at once), per widget too.
class PaintingApp final : public QApplication {
public:
    using QApplication::QApplication;

    struct Counts {
        int widgets = 0, table = 0, tableWhole = 0, window = 0, windowWhole = 0;
        double paintCpu = 0;
    };
    QWidget *mainWindow = nullptr;
    QWidget *table = nullptr;
    Counts counts;
    struct Widget {
        int paints = 0;
        qint64 pixels = 0;
        double cpu = 0;
    };
    QHash<QString, Widget> byWidget; // all runs

    bool notify(QObject *receiver, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Paint && type != QEvent::UpdateRequest) || !mainWindow
            || !receiver->isWidgetType()
            || static_cast<QWidget *>(receiver)->window() != mainWindow)
            return QApplication::notify(receiver, event);
        auto *widget = static_cast<QWidget *>(receiver);
        const double before = threadCpuSeconds();
        ++depth_;
        const bool done = QApplication::notify(receiver, event);
        --depth_;
        const double cpu = threadCpuSeconds() - before;
        if (depth_ == 0)
            counts.paintCpu += cpu;
        if (type == QEvent::Paint)
            note(widget, static_cast<QPaintEvent *>(event)->region(), cpu);
        return done;
    }

private:
    static bool nearlyWhole(const QRegion &region, const QRect &rect)
    {
        const QRect r = region.boundingRect() & rect;
        return qint64(r.width()) * r.height() * 10 >= qint64(rect.width()) * rect.height() * 9;
    }

    void note(QWidget *widget, const QRegion &region, double cpu)
    {
        ++counts.widgets;
        if (widget == table) {
            ++counts.table;
            counts.tableWhole += nearlyWhole(region, widget->rect());
        } else if (widget == mainWindow) {
            ++counts.window;
            counts.windowWhole += nearlyWhole(region, widget->rect());
        }
        Widget &w = byWidget[QStringLiteral("%1 %2").arg(
            QString::fromLatin1(widget->metaObject()->className()), widget->objectName())];
        ++w.paints;
        for (const QRect &r : region)
            w.pixels += qint64(r.width()) * r.height();
        w.cpu += cpu;
    }

    int depth_ = 0;
};

} // namespace

int main(int argc, char **argv)
{
    const bool accessibility = hasOption(argc, argv, "--accessibility");
    const bool maximised = accessibility || hasOption(argc, argv, "--maximised");
    const bool hidden = !maximised && hasOption(argc, argv, "--hidden");
    if (accessibility) {
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        if (!onSessionBus(argv))
            return 1;
    }
    if (maximised && !bench::drawOnDisplay(argv, "1920x1080x24"))
        return 1;

    const bench::PrivateHome home;
    PaintingApp app(argc, argv);
    Paths::enterWorkingFolder();
    installPrompts(std::make_unique<bench::SilentPrompts>());
    if (accessibility && !listenToAccessibilityEvents())
        return 1;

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

    ApplicationWindows windows = CreateApplicationWindows();
    TMForm &form = *windows.mainWindow;
    if (maximised) {
        ShowMainWindow(windows);
    } else {
        form.resize(1280, 900);
        if (!hidden)
            form.show();
    }
    // The first paints and what the start leaves for later are over.
    for (QElapsedTimer settle; !settle.isValid() || settle.elapsed() < 500;) {
        if (!settle.isValid())
            settle.start();
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    app.mainWindow = &form;
    app.table = form.Grid->viewport();
    WelderPort.SetPortName(QStringLiteral("\\\\.\\COM3"));
    WelderPort.SetBaudRate(Baud);
    WelderPort.Open();
    if (!WelderPort.PortOpened()) {
        std::fprintf(stderr, "could not open the simulator's terminal\n");
        return 1;
    }
    form.WelderConnected = true;
    form.NewerProtocol = true;

    // Bytes on the wire of the record and measurement exchanges: the frames
    // sent, and the replies (record lines with CR LF, measurement blocks with
    // their 2 bytes).
    const auto replyBytes = [&](bool series) {
        qint64 received = 0;
        for (const auto &weld : sim.welds())
            received +=
                weld.line.size() + 2 + (series ? MeasurementBlockSize + MeasurementTrailerSize : 0);
        return received;
    };
    const auto requestBytes = [](bool series) {
        return qint64((series ? 2 : 1) * Welds) * CommandFrameSize;
    };
    // The whole download's, with the register and count before.
    const auto wireBytes = [&](bool series, int *frames) {
        *frames = 2 + (series ? 2 : 1) * Welds;
        return qint64(2) * CommandFrameSize + QByteArray::number(options.configRegister).size() + 2
               + QByteArray::number(Welds).size() + 2 + requestBytes(series) + replyBytes(series);
    };

    // The maximised window's runs alternate with runs of the window hidden
    // (the same download without painting), in the same conditions.
    constexpr int Runs = 5;
    struct Figures {
        std::vector<double> time, cpu, welder, paintCpu, table, tableWhole, window, windowWhole,
            widgets;
    };
    Figures shown[2], unshown[2]; // [series]
    bool complete = true;
    const auto download = [&](bool series, Figures &f) {
        // What the last run brought counts as saved: no question before the download.
        form.DataModified = false;
        startWhenAsked(series);
        const qsizetype commandsBefore = sim.commands().size();
        app.counts = {};
        QElapsedTimer clock;
        const double cpuBefore = cpuSeconds();
        clock.start();
        form.SBPobierzZgrzewyDoTabeliClick();
        QApplication::processEvents(); // the last rows painted
        f.time.push_back(double(clock.nsecsElapsed()) / 1e9);
        f.cpu.push_back(cpuSeconds() - cpuBefore);
        complete &= form.Grid->rowCount() - 1 == Welds;
        const qsizetype first = sim.commands().indexOf(QStringLiteral("3"), commandsBefore);
        f.welder.push_back(
            first < 0 ? 0.0 : double(sim.lastReplyEndUs() - sim.commandTimesUs().at(first)) / 1e6);
        const PaintingApp::Counts &c = app.counts;
        f.paintCpu.push_back(c.paintCpu);
        f.table.push_back(c.table);
        f.tableWhole.push_back(c.tableWhole);
        f.window.push_back(c.window);
        f.windowWhole.push_back(c.windowWhole);
        f.widgets.push_back(c.widgets);
    };
    for (int run = 0; run < Runs; ++run) {
        for (const bool series : {true, false}) {
            download(series, shown[series]);
            if (maximised) {
                form.hide();
                download(series, unshown[series]);
                form.showMaximized();
            }
        }
    }
    WelderPort.Close();

    const QSize window = form.size();
    const QSize screen = form.screen() ? form.screen()->size() : QSize();
    std::printf("download of %d welds at %d baud into the %s main window (%dx%d on a %dx%d "
                "screen, %s%s), median of %d runs alternated; load average %s\n",
                Welds, Baud,
                hidden      ? "hidden"
                : maximised ? "maximised"
                            : "shown",
                window.width(), window.height(), screen.width(), screen.height(),
                QGuiApplication::platformName().toLatin1().constData(),
                QAccessible::isActive() ? ", accessibility active with a listener" : "", Runs,
                bench::loadAverage().constData());
    const char *goal = accessibility ? "ratio at most 1.15" : "ratio at most 1.10";
    for (const bool series : {true, false}) {
        int frames = 0;
        const qint64 bytes = wireBytes(series, &frames);
        const double wire = double(bytes) * 10.0 / Baud;
        const double exchanges = double(requestBytes(series) + replyBytes(series)) * 10.0 / Baud;
        const double replies = double(replyBytes(series)) * 10.0 / Baud;
        const Figures &f = shown[series];
        const double seconds = bench::median(f.time);
        const double cpu = bench::median(f.cpu);
        const double welder = bench::median(f.welder) * 1000;
        std::printf("%s\n", series ? "with measurement series" : "without measurement series");
        std::printf("  bytes on the wire : %lld (%d frames sent)\n", static_cast<long long>(bytes),
                    frames);
        bench::printFigure("  download time", seconds * 1000, "ms", "wire time", wire * 1000,
                           maximised ? "" : goal);
        std::printf("  by the welder's clock, from the first record request to the end of the "
                    "last reply:\n");
        bench::printFigure("    download", welder, "ms", "wire time of those exchanges",
                           exchanges * 1000, goal);
        bench::printFigure("    download", welder, "ms", "the welder's replies alone",
                           replies * 1000, "");
        if (maximised)
            bench::printFigure("    download", welder, "ms", "the window hidden, alternated",
                               bench::median(unshown[series].welder) * 1000, "");
        std::printf("  CPU time          : %.3f s (%.1f%% of the download time), of it painting "
                    "%.3f s",
                    cpu, 100.0 * cpu / seconds, bench::median(f.paintCpu));
        if (maximised)
            std::printf("; the window hidden %.3f s", bench::median(unshown[series].cpu));
        std::printf("\n  paints            : weld table %.0f (whole %.0f), main window itself %.0f "
                    "(whole %.0f), all its widgets %.0f\n",
                    bench::median(f.table), bench::median(f.tableWhole), bench::median(f.window),
                    bench::median(f.windowWhole), bench::median(f.widgets));
    }
    if (hasOption(argc, argv, "--paint-detail")) {
        std::vector<std::pair<QString, PaintingApp::Widget>> widgets;
        for (auto i = app.byWidget.cbegin(); i != app.byWidget.cend(); ++i)
            widgets.emplace_back(i.key(), i.value());
        std::sort(widgets.begin(), widgets.end(),
                  [](const auto &a, const auto &b) { return a.second.cpu > b.second.cpu; });
        std::printf("widgets painted, all runs (paints, megapixels, processor time):\n");
        for (size_t i = 0; i < widgets.size() && i < 20; ++i)
            std::printf("  %6d %8.1f %8.1f ms  %s\n", widgets[i].second.paints,
                        double(widgets[i].second.pixels) / 1e6, widgets[i].second.cpu * 1000,
                        qPrintable(widgets[i].first));
    }
    return complete ? 0 : 2;
}
