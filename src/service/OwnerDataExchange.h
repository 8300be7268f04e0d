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
        bool inventoryAnswered = false; // the last read, which decides
    };
    // Reads the owner lines and the inventory number; without the inventory
    // number's reply the no-reply display shows.
    OwnerTexts ReadOwnerTexts();

    // Owner line 1 (sent as one write, no reply read) and, OwnerLineGapMs
    // later, owner line 2 (sent byte by byte); then one reply line is read,
    // the first waiting (line 1's reply when the welder answered it). True
    // when one came; a second reply then goes to the log, not to the next
    // request.
    bool WriteOwnerLines(const QString &line1, const QString &line2);
    static constexpr int OwnerLineGapMs = 600;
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
