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
    if (grid.rowCount() != 3 || !grid.cell(21, 1).isEmpty() || !grid.cell(37, 1).isEmpty())
        abort();
    const auto fields = RecordLine::parseFields(line);
    for (const auto &f : fields)
        if (f.first < 0 || f.first > 36)
            abort();
    return 0;
}
