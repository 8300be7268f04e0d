/*
 * Maps each identification list to its read command, write command and slot count, and runs the
 * list's exchanges over the PanelChannel. A read sends one command and takes a field reply of
 * slotCount fields. A write sends one frame per slot, each built by EntryFrame, and gathers the
 * slots the welder left silent.
 */
#include "service/IdentificationDataExchange.h"

#include "link/ExchangeSeams.h"
#include "service/PanelEntries.h"
#include "service/PanelLink.h"

using namespace PanelEntries;

const IdentificationListSpec &IdentificationListSpecOf(IdentificationList list)
{
    static const IdentificationListSpec specs[] = {
        {PanelCommand::Button20Click, PanelCommand::BZerujLicznClick, 5},
        {PanelCommand::Button28Click, PanelCommand::SpeedButton21Click, 4},
        {PanelCommand::Button34Click, PanelCommand::SpeedButton22Click, 3},
    };
    // Indexed by the enum's value, so the rows must keep its order: Operators is 0 with five
    // slots, Locations is 1 with four, and References is 2 with three.
    return specs[static_cast<int>(list)];
}

// ---- Identification data ----

std::optional<QStringList> IdentificationDataExchange::ReadList(IdentificationList list)
{
    const IdentificationListSpec &spec = IdentificationListSpecOf(list);
    channel_.SendPanelCommand(spec.read, PanelCommandFrame(spec.read));
    return channel_.ReadFieldReply(spec.slotCount);
}

CommandFrame IdentificationDataExchange::EntryFrame(IdentificationList list, int slot,
                                                    const QString &entry)
{
    CommandFrame frame = PanelCommandFrame(IdentificationListSpecOf(list).write);
    frame[SlotPosition] = static_cast<quint8>(slot);
    PutText(frame, IdentificationTextAt, EntryText(entry).left(IdentificationLimit));
    return frame;
}

QList<int> IdentificationDataExchange::WriteList(IdentificationList list,
                                                 const QStringList &entries)
{
    const IdentificationListSpec &spec = IdentificationListSpecOf(list);
    QList<int> unanswered;
    for (int slot = 0; slot < spec.slotCount; ++slot) {
        // Slots past the given entries go out empty, and entries past slotCount are never sent.
        // For example, two entries for Operators send slots 2, 3 and 4 blank.
        const QString entry = slot < entries.size() ? entries.at(slot) : QString();
        channel_.Exchange(spec.write, EntryFrame(list, slot, entry));
        if (!channel_.LineCame())
            unanswered << slot;
    }
    // The last slot's reply decides: earlier silent slots leave only the log.
    if (unanswered.contains(spec.slotCount - 1))
        channel_.progress().welderNotResponding();
    return unanswered;
}
