#pragma once
// The conversations with the welder's USB host chip: commands passed through
// to the chip and its DATA_REQ and CTS lines (each logged as its frame
// stands before sealing, the reply a line ending CR), and the welder's debug
// port.

#include "link/CommandFrame.h"
#include "service/PanelCommands.h"

#include <QByteArray>
#include <QString>

class PanelChannel;

class VinculumExchange {
public:
    explicit VinculumExchange(PanelChannel &channel) : channel_(channel) {}

    // Each returns the reply line; empty when none came (the log says so).
    QByteArray Passthrough(int tag, const QString &text);
    QByteArray SetDataReq(int tag);
    QByteArray SetCts(int tag);
    // The reply line; empty when none came (nothing logged).
    QByteArray SetDebugPort(bool on);

private:
    QByteArray chipCommand(PanelCommand command, const CommandFrame &frame, const char *silentLine);

    PanelChannel &channel_;
};
