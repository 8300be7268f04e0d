/*
 * Turns each PID-page request into one command frame, built by PanelCommandFrame or
 * Pid::RegulatorFrame, and hands it to the PanelChannel held by reference. Requests that expect an
 * answer go through Exchange, and the caller learns whether a line came back. The prescaler and
 * configuration requests go through SendPanelCommand and return nothing. The two switches put
 * their value in byte 5, and the calibration start puts its Tag in byte 4.
 */
#include "service/PidExchange.h"

#include "link/ExchangeSeams.h"
#include "service/PanelLink.h"

namespace {

constexpr int SubcommandAt = 4;
constexpr int ValueAt = 5;

} // namespace

bool PidExchange::exchange(PanelCommand command, const CommandFrame &frame)
{
    // The line that Exchange returns is dropped here, and only LineCame's answer, asked after the
    // exchange, goes back to the caller.
    channel_.Exchange(command, frame);
    return channel_.LineCame();
}

bool PidExchange::WriteRegulator(const Pid::Regulator &regulator)
{
    return exchange(PanelCommand::BWyslijPIDClick, Pid::RegulatorFrame(regulator));
}

std::optional<Pid::RegulatorTexts> PidExchange::ReadRegulator()
{
    const QByteArray line = channel_.Exchange(PanelCommand::BOdczytajPIDClick,
                                              PanelCommandFrame(PanelCommand::BOdczytajPIDClick));
    std::optional<Pid::RegulatorTexts> texts = Pid::ParseRegulatorReply(line);
    if (!texts)
        channel_.progress().logLine(QString::fromLatin1(PanelChannel::NoReplyLogLine));
    return texts;
}

void PidExchange::RequestPrescalers()
{
    const PanelCommand c = PanelCommand::BPodajProeskaleryClick;
    channel_.SendPanelCommand(c, PanelCommandFrame(c));
}

void PidExchange::RequestConfiguration()
{
    const PanelCommand c = PanelCommand::BPobierzDaneKonfiguracjiClick;
    channel_.SendPanelCommand(c, PanelCommandFrame(c));
}

bool PidExchange::SetEncryptionOff(bool plain)
{
    CommandFrame frame = PanelCommandFrame(PanelCommand::SpeedButton104Click);
    frame[ValueAt] = plain ? 1 : 0;
    return exchange(PanelCommand::SpeedButton104Click, frame);
}

bool PidExchange::SetPidDisplay(bool on)
{
    CommandFrame frame = PanelCommandFrame(PanelCommand::ButtonPrintPIDparamsClick);
    frame[ValueAt] = on ? 1 : 0;
    return exchange(PanelCommand::ButtonPrintPIDparamsClick, frame);
}

bool PidExchange::StartCalibration(CalibrationStart what)
{
    CommandFrame frame = PanelCommandFrame(PanelCommand::RozpocznijKalibracje);
    // CalibrationStart holds only 1 and 2, so the cast always fits the byte.
    frame[SubcommandAt] = quint8(what);
    return exchange(PanelCommand::RozpocznijKalibracje, frame);
}
