#pragma once
// A PanelChannel for the exchange tests of the service panel's pages: the
// progress and the timers record what the channel did; the link is a
// scripted one (ScriptedPanelRig) or the simulated welder in memory
// (MemoryPanelRig), both on a manual clock.

#include "InMemoryWelder.h"
#include "ScriptedLink.h"
#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "service/PanelLink.h"

#include <QList>
#include <QStringList>

struct RecordingProgress final : ExchangeProgress {
    QStringList log;
    int notResponding = 0;
    int pumps = 0;
    void showActivity(const TextPair &) override {}
    void setProgress(int, int) override {}
    bool stopRequested() override
    {
        ++pumps;
        return false;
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

struct MemoryPanelRig : PanelRigParts<InMemoryWelder> {
    explicit MemoryPanelRig(weldersim::SimulatorOptions o = {})
        : PanelRigParts<InMemoryWelder>(std::move(o))
    {
        if (!link.load())
            qFatal("the simulated welder's memory can't be filled");
        link.SetPortName(QStringLiteral("COM3"));
        link.Open();
    }
    QStringList commands() { return link.engine().commands(); }
};
