#pragma once
// A service panel channel on a manual clock, what the tests of the panel's
// exchanges start from: over the simulated welder in memory
// (PanelChannelRig) or over a scripted link (ScriptedPanelRig). The progress
// keeps the log lines, counts the no-reply displays and the pumps; the timers
// record what the channel stops and count the monitor's restarts.

#include "InMemoryWelder.h"
#include "ScriptedLink.h"
#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "service/PanelLink.h"

#include <QList>
#include <QStringList>
#include <functional>

struct RecordingProgress final : ExchangeProgress {
    QStringList log;
    int notResponding = 0;
    int pumps = 0;
    // What the windows do at a pump (a click); true: the user asked to stop.
    std::function<bool()> onPump;
    void showActivity(const TextPair &) override {}
    void setProgress(int, int) override {}
    bool stopRequested() override
    {
        ++pumps;
        return onPump && onPump();
    }
    void welderNotResponding() override { ++notResponding; }
    void logLine(const QString &line) override { log << line; }
};

struct RecordingTimers final : PanelTimers {
    QList<PanelTimer> stopped;
    int monitorEnabled = 0;
    void stopTimer(PanelTimer t) override { stopped << t; }
    void enableMonitor() override { ++monitorEnabled; }
};

// The channel's parts over `Link`, which the rig makes first.
template <typename Link> struct PanelRigParts {
    Clock::ManualClock clock;
    Link link;
    LinkSession session{link, clock};
    RecordingProgress progress;
    RecordingTimers timers;
    QByteArray replyLine;
    PanelChannel channel{session, progress, timers, replyLine};

    template <typename... Args>
    explicit PanelRigParts(Args &&...args) : link(std::forward<Args>(args)..., clock)
    {
    }
};

struct ScriptedPanelRig : PanelRigParts<ScriptedLink> {
    ScriptedPanelRig() = default;
};

struct PanelChannelRig : PanelRigParts<InMemoryWelder> {
    explicit PanelChannelRig(weldersim::SimulatorOptions o = {})
        : PanelRigParts<InMemoryWelder>(std::move(o))
    {
        if (!link.load())
            qFatal("the simulated welder's memory can't be filled");
        link.SetPortName(QStringLiteral("COM3"));
        link.Open();
    }
    InMemoryWelder &welder = link;
    weldersim::PanelTexts texts() { return welder.engine().panelTexts(); }
    QStringList commands() { return welder.engine().commands(); }
};
