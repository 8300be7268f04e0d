#include "records/RecordFileResult.h"

#include <QSaveFile>

RecordFileWriteResult SaveRecordFileBytes(const QString &fileName, const QByteArray &bytes)
{
    RecordFileWriteResult result;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = RecordFileError::CannotCreate;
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

RecordFileKind RecordFileKindOf(const QString &fileName)
{
    qsizetype at = fileName.size() - 1;
    while (at >= 0 && !QStringView(u".\\/:").contains(fileName[at]))
        --at;
    const QString ext = at >= 0 && fileName[at] == QLatin1Char('.') ? fileName.mid(at) : QString();
    const auto has = [&ext](const char *a, const char *b = nullptr) {
        return ext.contains(QLatin1String(a)) || (b && ext.contains(QLatin1String(b)));
    };
    if (has("dat", "DAT"))
        return RecordFileKind::Dat;
    if (has("fp3"))
        return RecordFileKind::PreparedProtocol;
    if (has("XLS", "xls"))
        return RecordFileKind::Xls;
    if (has("txt", "TXT"))
        return RecordFileKind::Text;
    return RecordFileKind::Unknown;
}
