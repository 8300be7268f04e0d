/*
 * Turns a resistance setting into its panel command, builds the frame for it and runs one exchange
 * over the panel channel. The caller learns only whether a reply line came, since the line itself
 * stays with the channel.
 */
#include "service/ResistanceExchange.h"

#include "service/AdcReplies.h"
#include "service/PanelLink.h"

ResistanceExchange::ResistanceExchange(PanelChannel &channel) : channel_(channel) {}

bool ResistanceExchange::Send(ResistanceSetting setting, int value)
{
    // The starting command matters only for a setting value outside the listed cases, which then
    // goes out as the measurement relay.
    PanelCommand command = PanelCommand::SpeedButton73Click;
    switch (setting) {
    case ResistanceSetting::MeasurementRelay:
        command = PanelCommand::SpeedButton73Click;
        break;
    case ResistanceSetting::ConverterGain:
        command = PanelCommand::SpeedButton75Click;
        break;
    case ResistanceSetting::Calibration:
        command = PanelCommand::SpeedButton76Click;
        break;
    case ResistanceSetting::OhmsGain:
        command = PanelCommand::SpeedButton77Click;
        break;
    case ResistanceSetting::ScanCount:
        command = PanelCommand::SpeedButton83Click;
        break;
    case ResistanceSetting::Transmission:
        command = PanelCommand::BitBtn10Click;
        break;
    case ResistanceSetting::Inhibit:
        command = PanelCommand::BitBtn13Click;
        break;
    }
    // Calibration carries no value, so its frame is the bare command. Every other setting adds
    // `value`: ScanCount with 5 becomes SpeedButton83Click's sub-command frame holding 5.
    const CommandFrame frame = setting == ResistanceSetting::Calibration
                                   ? AdcReplies::PlainFrame(command)
                                   : AdcReplies::SubCommandFrame(command, value);
    channel_.Exchange(command, frame);
    return channel_.LineCame();
}
