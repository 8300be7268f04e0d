#pragma once
// The ADC page's conversations with the welder: reading the eight channels
// and reading and programming which channels the welder scans.

#include "service/AdcReplies.h"

#include <QByteArray>
#include <optional>

class PanelChannel;

class AdcExchange {
public:
    explicit AdcExchange(PanelChannel &channel);

    // "I": the reply line (logged; silence logs the no-reply line).
    std::optional<QByteArray> ReadChannels();
    // "P": the channels the welder scans; its lines go to the log, then the
    // monitor runs again. False (and the no-reply state) without a line.
    bool ProgramChannels(const AdcReplies::ChannelMask &mask);
    // "Q": the stored mask, read from the reply's raw bytes; nothing without
    // a reply of 8 bytes. The monitor runs again.
    std::optional<AdcReplies::ChannelMask> ReadChannelMask();

private:
    PanelChannel &channel_;
};
