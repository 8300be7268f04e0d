// Weld download: the count, configuration register, record replies and
// measurement blocks, as a welder might send them in pieces and pauses. The
// first input byte chooses the request; every exchange ends within its
// bounds, and only sound records become rows.
#include "ScriptedArrivals.h"
#include "records/GridModel.h"
#include "transfers/WeldDownloadExchange.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    fuzzing::ChoosingRig rig(data, size);
    const uint8_t choice = rig.choice;
    WeldDownloadExchange download(rig.session, rig.progress);
    switch (choice % 3) {
    case 0:
        if (const std::optional<int> count = download.ReadWeldCount())
            if (*count < 0 || *count > 9999)
                abort();
        break;
    case 1:
        (void)download.ReadConfigRegister();
        break;
    default: {
        GridModel table;
        table.setGridRowCount(2);
        const int welds = 1 + (choice >> 2) % 3;
        const DownloadResult result =
            download.DownloadWelds(welds, choice & 0x80, QStringLiteral(","), table, {});
        if (result.rowsStored > welds || table.gridRowCount() != result.rowsStored + 2)
            abort();
        break;
    }
    }
    return 0;
}
