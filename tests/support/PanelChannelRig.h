#pragma once
// A service panel channel over the simulated welder in memory, on a manual
// clock: what the tests of the panel's exchanges start from. The progress
// keeps the log lines and counts the no-reply displays; the timers count
// what the channel stops and starts.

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
    int stops = 0, enables = 0;
    void stopTimer(PanelTimer) override { ++stops; }
    void enableMonitor() override { ++enables; }
};

struct PanelChannelRig {
    explicit PanelChannelRig(weldersim::SimulatorOptions o = {}) : welder(std::move(o), clock)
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
