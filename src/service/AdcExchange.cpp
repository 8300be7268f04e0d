/*
 * Turns the page's three ADC requests into frames on a PanelChannel, and judges each by whether a
 * reply line came. The channel read returns the line. Programming returns the flag. The mask read
 * sends its command without the usual exchange, so its reply is taken as raw bytes rather than as
 * a text line.
 */
#include "service/AdcExchange.h"

#include "service/PanelLink.h"

using namespace AdcReplies;

AdcExchange::AdcExchange(PanelChannel &channel) : channel_(channel) {}

std::optional<QByteArray> AdcExchange::ReadChannels()
{
    const QByteArray line =
        channel_.Exchange(PanelCommand::BPobierzClick, PlainFrame(PanelCommand::BPobierzClick));
    if (!channel_.LineCame())
        return std::nullopt;
    return line;
}

bool AdcExchange::ProgramChannels(const ChannelMask &mask)
{
    channel_.Exchange(PanelCommand::Button9Click, ProgramChannelsFrame(mask));
    // Only programming reports the silence here; the other two just return nothing.
    if (!channel_.LineCame())
        channel_.ReportNoReply();
    return channel_.LineCame();
}

std::optional<ChannelMask> AdcExchange::ReadChannelMask()
{
    // The mask is raw bytes (0x00 among them), neither logged nor kept as
    // the panel's reply line.
    channel_.PanelReplyLine.clear();
    channel_.SendPanelCommand(PanelCommand::Button10Click, PlainFrame(PanelCommand::Button10Click));
    const QByteArray line = channel_.ReadShortRawReply();
    if (!channel_.LineCame())
        return std::nullopt;
    return ChannelMaskFromReply(line);
}
