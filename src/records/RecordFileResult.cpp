/*
 * Turns the outcome of a safe save into a record-file write result, and sorts file names into
 * kinds by their extension.
 */
#include "records/RecordFileResult.h"

#include "util/SafeSave.h"

RecordFileWriteResult SaveRecordFileBytes(const QString &fileName, const QByteArray &bytes)
{
    RecordFileWriteResult result;
    const SafeSaveResult saved = SaveFileSafely(fileName, bytes);
    switch (saved.failure) {
    case SafeSaveResult::Failure::None:
        break;
    case SafeSaveResult::Failure::CannotCreate:
        result.error = RecordFileError::CannotCreate;
        break;
    case SafeSaveResult::Failure::WriteFailed:
        result.error = RecordFileError::WriteFailed;
        break;
    }
    // The reason is passed on in every case, success included.
    result.detail = saved.reason;
    return result;
}

RecordFileKind RecordFileKindOf(const QString &fileName)
{
    // Walks back to the last ".", "\\", "/" or ":". For "C:\a.b\log" it stops at "\\", so the name
    // has no extension and is Unknown.
    qsizetype at = fileName.size() - 1;
    while (at >= 0 && !QStringView(u".\\/:").contains(fileName[at]))
        --at;
    const QString ext = at >= 0 && fileName[at] == QLatin1Char('.') ? fileName.mid(at) : QString();
    const auto has = [&ext](const char *a, const char *b = nullptr) {
        return ext.contains(QLatin1String(a)) || (b && ext.contains(QLatin1String(b)));
    };
    // The tests are substring matches taken in this order, so ".txtdat" counts as Dat.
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
