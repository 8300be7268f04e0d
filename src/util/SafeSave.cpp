#include "util/SafeSave.h"

#include <QSaveFile>

SafeSaveResult SaveFileSafely(const QString &fileName, const QByteArray &bytes,
                              std::optional<QFileDevice::Permissions> permissions)
{
    SafeSaveResult result;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        result.failure = SafeSaveResult::Failure::CannotCreate;
        result.reason = file.errorString();
        return result;
    }
    if (permissions)
        file.setPermissions(*permissions);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        result.failure = SafeSaveResult::Failure::WriteFailed;
        result.reason = file.errorString();
        file.cancelWriting();
    }
    return result;
}
