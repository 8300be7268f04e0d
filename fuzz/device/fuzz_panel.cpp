// Service panel: its reply readers and the RS232 monitor, as a welder might
// send in pieces and pauses. The first input byte chooses the reader; a
// single-line reader ends within its bound after its last wait, the
// multi-line ones within theirs, and none keeps more than its buffer; what
// is left on the link goes through the monitor's line cutter.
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
    // A single-line reader gives up at ReplyBoundMs at the latest, checked
    // after a wait of at most its line wait.
    quint64 bound = quint64(PanelChannel::ReplyBoundMs) + PanelChannel::LineWaitMs;
    switch (choice % 8) {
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
        bound = quint64(PanelChannel::MultiLineBoundMs) + PanelChannel::ShortWaitMs;
        break;
    case 4: {
        const int count = 1 + (choice / 8) % 8;
        bound = quint64(PanelChannel::MultiLineBoundMs) + PanelChannel::ShortWaitMs;
        if (const std::optional<QStringList> fields = channel.ReadFieldReply(count))
            if (fields->size() != count)
                abort();
        break;
    }
    case 5: {
        // Shown in a form of its own: not kept as the reply line.
        const std::optional<QByteArray> line = channel.ReadShortLine();
        if (line.has_value() != channel.LineCame() || !replyLine.isEmpty())
            abort();
        if (line && (line->size() > PanelChannel::ShortBufferSize || line->contains('\0')))
            abort();
        break;
    }
    case 6: {
        // Raw bytes, zeros among them.
        const QByteArray raw = channel.ReadShortRawReply();
        if (raw.size() > PanelChannel::ShortBufferSize || (!channel.LineCame() && !raw.isEmpty()))
            abort();
        break;
    }
    default:
        channel.ReadPanelReplyLineToLog();
        if (replyLine.contains('\0') || (!channel.LineCame() && !replyLine.isEmpty()))
            abort();
        break;
    }
    if (rig.clock.ticks() - start > bound)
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
