#include "service/RemoteWeldExchange.h"

#include "link/LinkSession.h"
#include "service/PanelLink.h"

void RemoteWeldExchange::Start(const Pid::RemoteWeld &weld)
{
    // The button's command for the repetition's ticks too: it leaves the
    // monitor running, so the lines of every weld reach the log.
    channel_.SendPanelCommand(PanelCommand::SpeedButton54Click, Pid::RemoteWeldStartFrame(weld));
}

void RemoteWeldExchange::Stop(LinkSession &session)
{
    const CommandFrame frame = Pid::RemoteWeldStopFrame();
    session.link().WriteFrame(frame.data(), CommandFrameSize);
}
