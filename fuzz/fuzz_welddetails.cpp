// Weld details of a record line: whatever a line puts into a row, the
// details panel's view of it is computed without a fault, for both table
// kinds and both languages.
#include "records/GridData.h"
#include "records/RecordLine.h"
#include "records/WeldDetails.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray line(reinterpret_cast<const char *>(data), qsizetype(size));
    GridData grid(41, 2);
    RecordLine::parseInto(line, grid, 1);
    for (const char *kind : {"DAT", "XLS"})
        for (int language : {0, 1})
            (void)WeldDetails::computeView(grid, 1, QLatin1String(kind), language);
    return 0;
}
