#pragma once
// The PID page's conversations with the welder and the tool bar's
// calibration start: the voltage regulator written and read, the prescalers
// and the configuration dump asked for (the running monitor shows what
// comes), the encryption of the welder's link and its display of the PID
// parameters switched. The values are checked by the caller (Pid::Check...).

#include "service/PanelCommands.h"
#include "service/PidFrames.h"

#include <optional>

class PanelChannel;

// What the tool bar's two calibration buttons start (their Tag).
enum class CalibrationStart { Calibration = 1, RegisterPreview = 2 };

class PidExchange {
public:
    explicit PidExchange(PanelChannel &channel) : channel_(channel) {}

    // "V9W": true when the welder answered with a line.
    bool WriteRegulator(const Pid::Regulator &regulator);
    // "V9R": the edits' texts; nothing (and the no-reply line in the log)
    // without a reply or with a line too short to hold them.
    std::optional<Pid::RegulatorTexts> ReadRegulator();
    // "V8" and "V6" 4 'S': sent after the serial port's queues are purged;
    // nothing is read, the monitor shows the welder's lines.
    void RequestPrescalers();
    void RequestConfiguration();
    // "V6" 0x11: `plain` true sends 1 (encryption off), false 0.
    bool SetEncryptionOff(bool plain);
    // "V6" 'Z': the welder's display of its PID parameters on (1) or off (0).
    bool SetPidDisplay(bool on);
    // "V5" with the Tag in byte 4.
    bool StartCalibration(CalibrationStart what);

private:
    bool exchange(PanelCommand command, const CommandFrame &frame);

    PanelChannel &channel_;
};
