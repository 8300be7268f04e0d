/*
 * Carries out the service settings page's commands as panel exchanges. Most go through
 * ExchangeAnswered, which runs the exchange and shows the not-responding state when no line came.
 * The clock reads its own reply so it can log only a number. The counter reset reports through
 * ReportNoReply. The calibration period and the language are sent without reading any reply.
 */
#include "service/ServiceSettingsExchange.h"

#include "link/ExchangeSeams.h"
#include "service/PanelLink.h"

using namespace ServiceSettings;

bool ExchangeAnswered(PanelChannel &channel, PanelCommand command, const CommandFrame &frame)
{
    channel.Exchange(command, frame);
    const bool came = channel.LineCame();
    // The not-responding display is shown here, so callers need only the returned flag.
    if (!came)
        channel.progress().welderNotResponding();
    return came;
}

bool ServiceSettingsExchange::SetModel(const QString &name, int index)
{
    return ExchangeAnswered(channel_, PanelCommand::SpeedButton4Click, ModelFrame(name, index));
}

bool ServiceSettingsExchange::SetSerialNumber(const QString &serial)
{
    return ExchangeAnswered(channel_, PanelCommand::Button40Click, SerialFrame(serial));
}

bool ServiceSettingsExchange::SetClock(const ClockValue &clock)
{
    channel_.SendPanelCommand(PanelCommand::Button12Click, ClockFrame(clock));
    // The reply is read as a short reply, but only its number is logged.
    const std::optional<QByteArray> line = channel_.ReadShortLine();
    if (line)
        channel_.progress().logLine(ClockReplyLogLine(*line));
    return line.has_value();
}

bool ServiceSettingsExchange::SetCalibrationDate(const QDate &date)
{
    return ExchangeAnswered(channel_, PanelCommand::Button41Click, CalibrationDateFrame(date));
}

bool ServiceSettingsExchange::SetSaleAndFirstWeldDates(const QDate &sale,
                                                       const FirstWeldDate &first)
{
    return ExchangeAnswered(channel_, PanelCommand::Button43Click,
                            SaleAndFirstWeldFrame(sale, first));
}

bool ServiceSettingsExchange::ResetWeldCounters()
{
    channel_.Exchange(PanelCommand::Button42Click, PanelCommandFrame(PanelCommand::Button42Click));
    if (!channel_.LineCame())
        channel_.ReportNoReply();
    return channel_.LineCame();
}

bool ServiceSettingsExchange::SetEdition(Edition edition)
{
    // Any edition other than Bsc sends the ADV command.
    const PanelCommand command =
        edition == Edition::Bsc ? PanelCommand::BBSetTypBSCClick : PanelCommand::BBSetTypADVClick;
    return ExchangeAnswered(channel_, command, PanelCommandFrame(command));
}

void ServiceSettingsExchange::SetCalibrationPeriod(int months)
{
    channel_.SendPanelCommand(PanelCommand::SpeedButton56Click, CalibrationPeriodFrame(months));
}

void ServiceSettingsExchange::SetLanguage(int index)
{
    channel_.SendPanelCommand(PanelCommand::ComboJezykChange, LanguageFrame(index));
}

bool ServiceSettingsExchange::SetLamp(char letter, int tag)
{
    // Every lamp shares the blue-on command; LampFrame's letter and tag pick the lamp and its
    // state.
    return ExchangeAnswered(channel_, PanelCommand::SBBlueLedOnClick, LampFrame(letter, tag));
}
