// Weld record line parser: any line fills at most the columns of its fields,
// without a fault.
#include "records/GridData.h"
#include "records/RecordLine.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray line(reinterpret_cast<const char *>(data), qsizetype(size));
    GridData grid(41, 3);
    RecordLine::parseInto(line, grid, 1);
    if (grid.rowCount() != 3)
        abort();
    // Only columns 0..20 and 22..36 of the row are the line's.
    for (int c = 0; c < 41; ++c) {
        if (!grid.cell(c, 0).isEmpty() || !grid.cell(c, 2).isEmpty())
            abort();
        if ((c == 21 || c > 36) && !grid.cell(c, 1).isEmpty())
            abort();
    }
    return 0;
}
