// Service panel: its reply readers and the RS232 monitor, as a welder might
// send in pieces and pauses. The first input byte chooses the reader; each
// ends within its bound and keeps no more than its buffer, and what is left
// on the link goes through the monitor's line cutter.
#include "ScriptedArrivals.h"
#include "service/PanelEntries.h"
#include "service/PanelLink.h"

#include <cstdlib>

namespace {

struct NoTimers final : PanelTimers {
    void stopTimer(PanelTimer) override {}
    void enableMonitor() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    fuzzing::ChoosingRig rig(data, size);
    const uint8_t choice = rig.choice;
    NoTimers timers;
    QByteArray replyLine;
    PanelChannel channel(rig.session, rig.progress, timers, replyLine);
    const quint64 start = rig.clock.ticks();
    switch (choice % 5) {
    case 0:
        channel.ReadPanelReplyLine();
        break;
    case 1:
        channel.ReadPanelReplyLineCr();
        break;
    case 2:
        channel.ReadShortReply();
        break;
    case 3:
        channel.ReadReplyLinesToLog();
        break;
    default:
        if (const std::optional<QStringList> fields = channel.ReadFieldReply(1 + choice % 8))
            if (fields->size() != 1 + choice % 8)
                abort();
        break;
    }
    if (rig.clock.ticks() - start > quint64(PanelChannel::MultiLineBoundMs) + 1000)
        abort();
    if (replyLine.size() > PanelChannel::LineBufferSize)
        abort();

    // The monitor takes what comes next, a look every few milliseconds.
    PanelEntries::MonitorText monitor;
    char buffer[512];
    for (int tick = 0; tick < 2000; ++tick) {
        while (const int waiting = rig.link.BytesAvailable()) {
            const int n = rig.link.Read(buffer, std::min<int>(waiting, sizeof buffer));
            for (const QByteArray &line : monitor.feed(QByteArrayView(buffer, n)))
                if (line.size() > PanelEntries::MonitorText::PendingLimit + int(sizeof buffer))
                    abort();
        }
        if (monitor.pending().size() > PanelEntries::MonitorText::PendingLimit)
            abort();
        rig.clock.advance(50);
    }
    return 0;
}
