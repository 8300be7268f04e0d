// Table file (.xls) reader: any bytes are read without a fault.
#include "records/TableFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const TableFileContents read = ReadTableFileData(bytes);
    if (read.grid.colCount() != TableFileColumns
        || read.grid.rowCount() != std::max(2, read.weldCount + 1)
        || read.weldCount > bytes.count('\n'))
        abort();
    for (int r = 1; r <= read.weldCount; ++r) {
        if (read.grid.cell(TableFileBarcodeColumn, r).size() > 24)
            abort();
        for (int c = 0; c < TableFileColumns; ++c)
            if (read.grid.cellView(c, r).size() > TableFileMaxLine)
                abort();
    }
    // What was read is written, and reads back to the same welds.
    QByteArray again;
    if (EncodeTableFile(read.grid, read.identification, again).ok()) {
        const TableFileContents back = ReadTableFileData(again);
        if (back.error != RecordFileError::None || back.weldCount < read.weldCount)
            abort();
    }
    return 0;
}
