// Text reports and erase: the weld count before a report, the report stream
// cut into lines, and the erase acknowledgement, as a welder might send them.
// The first input byte chooses the request; no line handed on is longer than
// the receiver keeps, and the lines with their CR LF make up the stream.
#include "ScriptedArrivals.h"
#include "transfers/TextReportExchange.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    fuzzing::ChoosingRig rig(data, size);
    const uint8_t choice = rig.choice;
    TextReportExchange exchange(rig.session);
    switch (choice % 3) {
    case 0:
        (void)exchange.StartReport(choice & 0x80 ? TextReportKind::Full
                                                 : TextReportKind::Simplified);
        break;
    case 1:
        (void)exchange.Erase();
        break;
    default: {
        // The stream as the main window's timer takes it: a look every 50 ms.
        TextStreamReceiver receiver;
        QList<QByteArray> lines;
        for (int tick = 0; tick < 4000; ++tick) {
            receiver.Receive(rig.link, lines);
            rig.clock.advance(50);
        }
        for (const QByteArray &line : lines)
            if (line.size()
                > TextStreamReceiver::MaxPendingBytes + TextStreamReceiver::MaxReadPerTick)
                abort();
        break;
    }
    }
    return 0;
}
