// Welder search: the probe reply, the identification line and the serial
// line, as any welder might send them in pieces and pauses. A connection
// attempt ends within its bounds, and what it took for a welder's is sound.
#include "ScriptedArrivals.h"
#include "link/SerialPortControl.h"
#include "link/WelderSearchExchange.h"

#include <cstdlib>

namespace {

struct OpenPort final : SerialPortControl {
    void SetPortName(const QString &) override {}
    void Open() override { open = true; }
    void Close() override { open = false; }
    bool PortOpened() const override { return open; }
    void SetBaudRate(int) override {}
    bool open = true;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzing::Rig rig(data, size);
    OpenPort port;
    fuzzing::CancellingQuestions questions;
    WelderSearchExchange search(port, rig.session, rig.progress, questions);
    const quint64 start = rig.clock.ticks();
    const WelderConnection welder = search.ConnectWelder(QStringLiteral("\\\\.\\COM1"));
    if (rig.clock.ticks() - start > 2040 * size / 2 + fuzzing::BoundAfterLastPieceMs)
        abort();
    if (welder.connected && !welder.probeAnswered)
        abort();
    if (welder.model.size() > WelderSearch::ProbeBufferSize)
        abort();
    (void)WelderSearch::printable(welder.model + welder.serialLine);
    return 0;
}
