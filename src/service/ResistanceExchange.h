#pragma once
// The resistance measurement and the measurement converter's settings: each
// is a "V6" frame with a sub-command and a value; the reply line goes to the
// log and the monitor runs again.

class PanelChannel;

enum class ResistanceSetting {
    MeasurementRelay, // 05: 1 on, 0 off
    ConverterGain,    // 06: 0 x1, 1 x2, 2 x4, 3 x8
    Calibration,      // 07: the template's filler
    OhmsGain,         // 08: 1 on, 0 off
    ScanCount,        // 09: 1..10
    Transmission,     // 0A: 1 start, 0 stop
    Inhibit,          // 0B: 1 release, 0 inhibit
};

class ResistanceExchange {
public:
    explicit ResistanceExchange(PanelChannel &channel);

    // Sends `setting` with `value` (ignored for the calibration); true when
    // the welder answered.
    bool Send(ResistanceSetting setting, int value = 0);

private:
    PanelChannel &channel_;
};
