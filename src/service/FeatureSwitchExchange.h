#pragma once
// The advanced page's feature switches: each of the welder's optional checks
// and functions on or off, and its resistance check. A missing answer shows
// the no-reply display.

class PanelChannel;

class FeatureSwitchExchange {
public:
    explicit FeatureSwitchExchange(PanelChannel &channel) : channel_(channel) {}

    // Switch `number` (FeatureSwitches) on or off; true when the welder answered.
    bool SetSwitch(int number, bool on);
    bool SetResistanceCheck(bool on);

private:
    PanelChannel &channel_;
};
