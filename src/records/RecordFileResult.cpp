#include "records/RecordFileResult.h"

#include <QSaveFile>

RecordFileWriteResult SaveRecordFileBytes(const QString &fileName, const QByteArray &bytes)
{
    RecordFileWriteResult result;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = RecordFileError::WriteFailed;
        result.detail = file.errorString();
        return result;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        result.error = RecordFileError::WriteFailed;
        result.detail = file.errorString();
        file.cancelWriting();
    }
    return result;
}
