// Report file (.dat) reader: any bytes are read without a fault, and whatever
// it reads is written and read back to the same cells.
#include "records/ReportFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ReportFileContents read =
        ReadReportFileData(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (read.grid.colCount() != ReportFileColumns
        || read.grid.rowCount() != std::max(2, read.recordCount + 1))
        abort();
    QByteArray again;
    if (EncodeReportFile(read.grid, read.identification, again).ok()) {
        const ReportFileContents back = ReadReportFileData(again);
        if (back.error != RecordFileError::None
            || back.recordCount != std::max(1, read.recordCount))
            abort();
        for (int r = 1; r <= read.recordCount; ++r)
            if (back.grid.row(r) != read.grid.row(r))
                abort();
    }
    return 0;
}
