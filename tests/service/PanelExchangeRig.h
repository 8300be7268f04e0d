#pragma once
// A panel channel over the simulated welder in memory on a manual clock, as
// the exchange tests of the service panel's pages use it: the log and the
// no-reply displays recorded, the monitor's restarts counted.

#include "InMemoryWelder.h"
#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "service/PanelLink.h"

#include <QStringList>

struct RecordingProgress final : ExchangeProgress {
    QStringList log;
    int notResponding = 0;
    void showActivity(const TextPair &) override {}
    void setProgress(int, int) override {}
    bool stopRequested() override { return false; }
    void welderNotResponding() override { ++notResponding; }
    void logLine(const QString &line) override { log << line; }
};

struct CountingTimers final : PanelTimers {
    int monitorEnabled = 0;
    void stopTimer(PanelTimer) override {}
    void enableMonitor() override { ++monitorEnabled; }
};

struct Rig {
    explicit Rig(weldersim::SimulatorOptions o = {}) : welder(std::move(o), clock)
    {
        if (!welder.load())
            qFatal("welds");
        welder.SetPortName(QStringLiteral("COM3"));
        welder.Open();
    }
    weldersim::PanelTexts texts() { return welder.engine().panelTexts(); }
    QStringList commands() { return welder.engine().commands(); }

    Clock::ManualClock clock;
    InMemoryWelder welder;
    LinkSession session{welder, clock};
    RecordingProgress progress;
    CountingTimers timers;
    QByteArray replyLine;
    PanelChannel channel{session, progress, timers, replyLine};
};
