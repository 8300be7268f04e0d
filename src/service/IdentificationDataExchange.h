#pragma once
// The identification data page's exchanges: the welder's lists of
// identification texts (five operators, four weld locations, three
// reference numbers). They talk to the welder through a PanelChannel and
// return what came; the page's handlers ask the questions, check the texts
// and put the results into the edits. A missing reply shows the no-reply
// display through the channel's progress.

#include "link/CommandFrame.h"
#include "service/PanelCommands.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class PanelChannel;

enum class IdentificationList { Operators, Locations, References };

struct IdentificationListSpec {
    PanelCommand read;  // TZVA, TZVR, TZVQ
    PanelCommand write; // TZS, TZ1, TZ2: one frame per slot
    int slotCount;      // 5, 4, 3
};
const IdentificationListSpec &IdentificationListSpecOf(IdentificationList list);

class IdentificationDataExchange {
public:
    explicit IdentificationDataExchange(PanelChannel &channel) : channel_(channel) {}

    // The list's entries, one per slot, as the welder sent them; nothing when
    // no reply came.
    std::optional<QStringList> ReadList(IdentificationList list);

    // Writes entry k into slot k, for every slot of the list (a missing entry
    // is sent empty); each slot's reply is read before the next slot goes.
    // The entries are checked (PanelEntries::CheckEntry) by the caller.
    // Returns the slots that got no reply.
    QList<int> WriteList(IdentificationList list, const QStringList &entries);

    // The write frame of one slot, before sealing.
    static CommandFrame EntryFrame(IdentificationList list, int slot, const QString &entry);

private:
    PanelChannel &channel_;
};
