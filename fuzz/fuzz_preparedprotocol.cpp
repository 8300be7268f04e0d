// Prepared protocol file (.fp3) reader: any bytes are read or refused, and a
// file it reads is written back to bytes that read again to the same file.
#include "platform/ReportPreparedFile.h"
#include "platform/ReportTemplate.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ReportTemplate read;
    if (ReadPreparedReport(bytes, read) != PreparedReportError::None)
        return 0;
    const QByteArray written = WritePreparedReport(read);
    ReportTemplate again;
    if (ReadPreparedReport(written, again) != PreparedReportError::None)
        abort();
    if (WritePreparedReport(again) != written)
        abort();
    return 0;
}
