/*
 * Each setter sends one frame and returns ExchangeAnswered's result. The PanelCommand passed is
 * chosen by on or off, while the frame comes from the ServiceSettings builders.
 */
#include "service/FeatureSwitchExchange.h"

#include "link/ExchangeSeams.h"
#include "service/PanelLink.h"
#include "service/ServiceSettingsExchange.h"

using namespace ServiceSettings;

bool FeatureSwitchExchange::SetSwitch(int number, bool on)
{
    return ExchangeAnswered(channel_, on ? PanelCommand::ButKopWynDoSch : PanelCommand::Kalibruj,
                            FeatureSwitchFrame(number, on));
}

bool FeatureSwitchExchange::SetResistanceCheck(bool on)
{
    return ExchangeAnswered(channel_, on ? PanelCommand::Speed : PanelCommand::SpeedButton82Click,
                            ResistanceCheckFrame(on));
}
