#pragma once
// The service settings page's conversations with the welder: its model and
// serial number, clock, service dates, weld counters, edition, calibration
// period and display language, and its lamps. Each takes values the page has
// checked (ServiceSettingsFrames.h) and says whether the welder answered; a
// missing answer shows the no-reply display.

#include "service/PanelCommands.h"
#include "service/ServiceSettingsFrames.h"

#include <QByteArray>
#include <QString>
#include <optional>

class PanelChannel;

// Sends `frame` and reads the command's reply line: true when one came, else
// the no-reply display.
bool ExchangeAnswered(PanelChannel &channel, PanelCommand command, const CommandFrame &frame);

class ServiceSettingsExchange {
public:
    explicit ServiceSettingsExchange(PanelChannel &channel) : channel_(channel) {}

    bool SetModel(const QString &name, int index);
    bool SetSerialNumber(const QString &serial);
    // Sets the clock and logs the number the welder answers with
    // (ClockReplyLogLine); the no-reply line when it doesn't.
    bool SetClock(const ServiceSettings::ClockValue &clock);
    bool SetCalibrationDate(const QDate &date);
    bool SetSaleAndFirstWeldDates(const QDate &sale, const ServiceSettings::FirstWeldDate &first);
    // Every line of the welder's reply goes into the log; false (and the
    // no-reply state) without one.
    bool ResetWeldCounters();
    enum class Edition { Bsc, Adv };
    bool SetEdition(Edition edition);
    // The welder doesn't answer these two; the monitor stays off after them.
    void SetCalibrationPeriod(int months);
    void SetLanguage(int index);

    // A lamp or the relay (LampButtons).
    bool SetLamp(char letter, int tag);

private:
    PanelChannel &channel_;
};
