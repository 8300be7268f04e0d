// welder-sim: a simulated welder behind a pseudo-terminal, for trying the
// program without a welder. See --help.

#include "weldersim/WelderSimulator.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    weldersim::SimulatorOptions options;
    QString message;
    bool help = false;
    // A false return means bad arguments (exit 2 with the help text); `help` means `message`
    // already holds the help to print.
    if (!weldersim::ParseSimulatorArguments(app.arguments(), &options, &message, &help)) {
        std::fprintf(stderr, "welder-sim: %s\n\n%s", qPrintable(message),
                     qPrintable(weldersim::SimulatorHelpText()));
        return 2;
    }
    if (help) {
        std::fputs(qPrintable(message), stdout);
        return 0;
    }

    // Wait for the end in sigwait, so the link is always removed.
    sigset_t stopSignals;
    // The stop signals are blocked before the simulator starts, so threads it starts inherit the
    // mask and the signals stay pending for sigwait instead of ending the process.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Set before construction, since the simulator takes its options when it is made.
    options.keyPressed = [](int code) {
        std::printf("welder-sim: key %d\n", code);
        std::fflush(stdout);
    };
    weldersim::WelderSimulator simulator(options);
    QString error;
    if (!simulator.start(&error)) {
        std::fprintf(stderr, "welder-sim: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("welder-sim: %s -> %s, %d baud, %s protocol, %d welds\n",
                qPrintable(options.linkPath), qPrintable(simulator.slavePath()), options.speed,
                options.newerProtocol ? "newer" : "older", simulator.storedWelds());
    std::fflush(stdout);
    int received = 0;
    // No Qt event loop runs; the main thread just waits here until one of the three signals comes,
    // then stops the simulator.
    sigwait(&stopSignals, &received);
    simulator.stop();
    return 0;
}
