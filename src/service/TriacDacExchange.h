#pragma once
// The triac and DAC bench's conversations with the welder: the triac count,
// the triac and power relays, the DAC value and its routing, and the scanning
// delay of the converter. Each returns whether the welder answered.

#include <QtGlobal>

class PanelChannel;

class TriacDacExchange {
public:
    explicit TriacDacExchange(PanelChannel &channel);

    // "X" with the count (0..65535), as the track bar sends it.
    bool SendTriacCount(int count);
    // The same after purging the serial port ("Wyślij").
    bool SendTriacCountPurged(int count);
    // "Z" 1/0 from the relay buttons (no-reply logged).
    bool SwitchTriacRelay(bool on);
    // "Z" 1 at the start of the sweep; the monitor runs again.
    bool StartSweep();
    // "Z" 0 at its end (no-reply logged); a reply lets the monitor run again.
    bool StopSweep();
    // "V6" 0F with 1/0 (no-reply logged).
    bool SwitchPowerRelay(bool on);
    // "V6" 0D 01 with the value (0..4095).
    bool SetDac(int value);
    // "V6" 0E: DAC1 onto the + input of amplifier 1 or 2, on or off.
    bool RouteDac(int amplifier, bool on);
    // "V5" 04 with the delay in microseconds (0..255); nothing is read and
    // the monitor stays off.
    void SendMuxDelay(int microseconds);

private:
    PanelChannel &channel_;
};
