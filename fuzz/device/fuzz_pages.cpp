// The service pages' exchanges that read the welder's replies: the ADC
// channels and channel mask, the PID regulator, the clock's answer, the weld
// count and the welder type, as a welder might answer in pieces and pauses.
// The first input byte chooses the exchange. Each ends within its bounds,
// keeps no more than the panel's line buffer, and what it gives back is
// what its reply line says (a missing reply says so in the log).
#include "ScriptedArrivals.h"
#include "service/AdcExchange.h"
#include "service/PanelLink.h"
#include "service/PidExchange.h"
#include "service/ServiceSettingsExchange.h"
#include "service/WeldMemoryExchange.h"

#include <QDate>
#include <cstdlib>

namespace {

struct NoTimers final : PanelTimers {
    void stopTimer(PanelTimer) override {}
    void enableMonitor() override {}
};

// Keeps the last line the exchange logs.
struct LastLogLine final : ExchangeProgress {
    void showActivity(const TextPair &) override {}
    void setProgress(int, int) override {}
    bool stopRequested() override { return false; }
    void welderNotResponding() override {}
    void logLine(const QString &line) override { last = line; }
    QString last;
};

const QString NoReply = QString::fromLatin1(PanelChannel::NoReplyLogLine);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    fuzzing::ChoosingRig rig(data, size);
    NoTimers timers;
    LastLogLine log;
    QByteArray replyLine;
    PanelChannel channel(rig.session, log, timers, replyLine);
    const quint64 start = rig.clock.ticks();
    switch (rig.choice % 6) {
    case 0:
        if (const std::optional<QByteArray> line = AdcExchange(channel).ReadChannels())
            if (*line != replyLine || !channel.LineCame())
                abort();
        break;
    case 1:
        if (AdcExchange(channel).ReadChannelMask() && !channel.LineCame())
            abort();
        break;
    case 2: {
        const std::optional<Pid::RegulatorTexts> texts = PidExchange(channel).ReadRegulator();
        if (texts ? replyLine.size() < Pid::RegulatorReplyLength : log.last != NoReply)
            abort();
        break;
    }
    case 3: {
        const ServiceSettings::ClockValue clock{QDate(2024, 2, 29), QTime(23, 59, 58)};
        const bool answered = ServiceSettingsExchange(channel).SetClock(clock);
        if (answered != channel.LineCame() || (!answered && log.last != NoReply)
            || log.last.size() > PanelChannel::ShortBufferSize)
            abort();
        break;
    }
    case 4: {
        const std::optional<QString> count = WeldMemoryExchange(channel).ReadWeldCount();
        if (count ? *count != log.last || count->size() > PanelChannel::ShortBufferSize
                  : log.last != NoReply)
            abort();
        break;
    }
    default:
        if (WeldMemoryExchange(channel).ReadWelderType() != replyLine)
            abort();
        break;
    }
    if (rig.clock.ticks() - start
        > quint64(PanelChannel::DrainBoundMs + PanelChannel::MultiLineBoundMs
                  + PanelChannel::ShortWaitMs))
        abort();
    if (replyLine.size() > PanelChannel::LineBufferSize)
        abort();
    return 0;
}
