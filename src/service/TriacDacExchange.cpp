/*
 * Builds a frame for each triac and DAC command and sends it over the borrowed PanelChannel. Every
 * method except SendMuxDelay goes through answered, so its result is whether a line came back
 * after that exchange. The frame builders come from AdcReplies.
 */
#include "service/TriacDacExchange.h"

#include "service/AdcReplies.h"
#include "service/PanelLink.h"

using namespace AdcReplies;

TriacDacExchange::TriacDacExchange(PanelChannel &channel) : channel_(channel) {}

namespace {

bool answered(PanelChannel &channel, PanelCommand command, const CommandFrame &frame)
{
    channel.Exchange(command, frame);
    // LineCame is read right after Exchange returns, so it reflects the reply to this command.
    return channel.LineCame();
}

} // namespace

bool TriacDacExchange::SendTriacCount(int count)
{
    return answered(channel_, PanelCommand::TrackBar1Change,
                    TriacCountFrame(PanelCommand::TrackBar1Change, count));
}

bool TriacDacExchange::SendTriacCountPurged(int count)
{
    return answered(channel_, PanelCommand::Button13Click,
                    TriacCountFrame(PanelCommand::Button13Click, count));
}

bool TriacDacExchange::SwitchTriacRelay(bool on)
{
    // On and off are two separate commands, and the frame carries no value.
    const PanelCommand c = on ? PanelCommand::SpeedButton79Click : PanelCommand::SpeedButton80Click;
    return answered(channel_, c, PlainFrame(c));
}

bool TriacDacExchange::StartSweep()
{
    return answered(channel_, PanelCommand::Button18Click, PlainFrame(PanelCommand::Button18Click));
}

bool TriacDacExchange::StopSweep()
{
    return answered(channel_, PanelCommand::Button19Click, PlainFrame(PanelCommand::Button19Click));
}

bool TriacDacExchange::SwitchPowerRelay(bool on)
{
    return answered(channel_, PanelCommand::SpeedButton95Click,
                    SubCommandFrame(PanelCommand::SpeedButton95Click, on ? 1 : 0));
}

bool TriacDacExchange::SetDac(int value)
{
    return answered(channel_, PanelCommand::TrackBarDACChange, DacValueFrame(value));
}

bool TriacDacExchange::RouteDac(int amplifier, bool on)
{
    // Any amplifier number other than 2 takes amplifier 1's command.
    const PanelCommand c =
        amplifier == 2 ? PanelCommand::SpeedButton96Click : PanelCommand::SpeedButton92Click;
    return answered(channel_, c, DacRoutingFrame(c, on ? 1 : 0));
}

void TriacDacExchange::SendMuxDelay(int microseconds)
{
    // Nothing is read after the exchange, so the caller gets no result.
    channel_.Exchange(PanelCommand::SpeedButton50Click,
                      SubCommandFrame(PanelCommand::SpeedButton50Click, microseconds));
}
