#pragma once
// The owner data page's exchanges: the welder's owner lines, its inventory
// number and its configuration word, over a PanelChannel. A missing reply
// shows the no-reply display through the channel's progress.

#include "link/CommandFrame.h"
#include "service/PanelCommands.h"

#include <QByteArray>
#include <QString>

class PanelChannel;

class OwnerDataExchange {
public:
    explicit OwnerDataExchange(PanelChannel &channel) : channel_(channel) {}

    struct OwnerTexts {
        // Owner line 1, owner line 2, inventory number; empty when no reply came.
        QByteArray texts[3];
        bool complete = false; // every one of the three answered
    };
    // Reads the owner lines and the inventory number.
    OwnerTexts ReadOwnerTexts();

    // Owner line 1 (sent as one write) and owner line 2 (sent byte by byte),
    // a reply read after each; true when both were answered.
    bool WriteOwnerLines(const QString &line1, const QString &line2);
    bool WriteInventoryNumber(const QString &text);

    // Sends the configuration word with `command` (the check box's or the
    // radio buttons'); true when the welder confirmed it.
    bool WriteConfigWord(PanelCommand command, int word);

    // Frames before sealing.
    static CommandFrame OwnerReadFrame(char letter); // 'L', 'M', 'N'
    static CommandFrame OwnerWriteFrame(PanelCommand command, const QString &text);
    static CommandFrame ConfigWordFrame(PanelCommand command, int word);

private:
    PanelChannel &channel_;
};
