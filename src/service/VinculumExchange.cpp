/*
 * Sends the chip's passthrough, DATA_REQ and CTS frames through the panel channel. It logs each
 * frame before the exchange, and logs a silent-line message when the reply comes back empty. The
 * debug-port frame goes out with neither log line.
 */
#include "service/VinculumExchange.h"

#include "link/ExchangeSeams.h"
#include "service/PanelLink.h"
#include "service/VinculumFrames.h"

using namespace Vinculum;

QByteArray VinculumExchange::chipCommand(PanelCommand command, const CommandFrame &frame,
                                         const char *silentLine)
{
    // The frame is logged first, so the log holds it even when no reply comes.
    channel_.progress().logLine(FrameLogLine(frame));
    const QByteArray reply = channel_.Exchange(command, frame);
    if (reply.isEmpty())
        channel_.progress().logLine(QString::fromLatin1(silentLine));
    return reply;
}

QByteArray VinculumExchange::Passthrough(int tag, const QString &text)
{
    return chipCommand(PanelCommand::WyslilPolecenieDoVinculum, PassthroughFrame(tag, text),
                       ChipSilentLine);
}

QByteArray VinculumExchange::SetDataReq(int tag)
{
    return chipCommand(PanelCommand::BB_VNCL_DATAREQ_OnClick, DataReqFrame(tag), ChipSilentLine);
}

QByteArray VinculumExchange::SetCts(int tag)
{
    return chipCommand(PanelCommand::BBVNCL_CTS_OnClick, CtsFrame(tag), CtsSilentLine);
}

QByteArray VinculumExchange::SetDebugPort(bool on)
{
    return channel_.Exchange(PanelCommand::SBTrackingOnClick, DebugPortFrame(on));
}
