// Recovery of deleted welds: the identification and the slots' records, as a
// welder might send them in pieces and pauses. The first input byte chooses
// the request; the recovery ends within its bounds and counts what it stored.
#include "ScriptedArrivals.h"
#include "records/GridModel.h"
#include "transfers/RecoveryExchange.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    fuzzing::ChoosingRig rig(data, size);
    const uint8_t choice = rig.choice;
    RecoveryExchange recovery(rig.session, rig.progress);
    if (choice & 1) {
        (void)recovery.ReadIdentification();
        return 0;
    }
    GridModel table;
    table.setGridRowCount(2);
    const int slotCount = 1 + (choice >> 1) % 3;
    const RecoveryResult result = recovery.RecoverSlots(slotCount, table, nullptr, {});
    if (result.good + result.faulty > slotCount || result.rowsStored != result.good
        || table.gridRowCount() != result.rowsStored + 2)
        abort();
    return 0;
}
