#pragma once
// The remote weld: its start goes out as a panel command that reads nothing
// (the running monitor shows the welder's progress lines); its stop goes out
// at once, outside the panel's one exchange at a time, so it gets through
// while anything else runs.

#include "service/PidFrames.h"

class LinkSession;
class PanelChannel;

class RemoteWeldExchange {
public:
    explicit RemoteWeldExchange(PanelChannel &channel) : channel_(channel) {}

    // The start frame: nothing drained, no timer stopped, nothing read.
    void Start(const Pid::RemoteWeld &weld);

    // The keypad's STOP key as one write on `session`'s link (the data port
    // switch: the serial port or the HID device, as the start went): nothing
    // drained and nothing read, so a running exchange keeps its reply.
    // Throws ECommError when the link fails.
    static void Stop(LinkSession &session);

private:
    PanelChannel &channel_;
};
