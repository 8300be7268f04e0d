#include "util/SafeSave.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Overwrites an existing file without truncating it first: the bytes of the
// old file are replaced where they stand, then the rest is cut off.
SafeSaveResult writeInPlace(const QString &fileName, const QByteArray &bytes,
                            std::optional<QFileDevice::Permissions> permissions)
{
    SafeSaveResult result;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        result.failure = SafeSaveResult::Failure::CannotCreate;
        result.reason = file.errorString();
        return result;
    }
    if (file.write(bytes) != bytes.size() || !file.resize(bytes.size()) || !file.flush()) {
        result.failure = SafeSaveResult::Failure::WriteFailed;
        result.reason = file.errorString();
        return result;
    }
    if (permissions)
        file.setPermissions(*permissions); // kept as they were when not ours to change
    file.close();
    if (file.error() != QFileDevice::NoError) {
        result.failure = SafeSaveResult::Failure::WriteFailed;
        result.reason = file.errorString();
    }
    return result;
}

} // namespace

SafeSaveResult SaveFileSafely(const QString &fileName, const QByteArray &bytes,
                              std::optional<QFileDevice::Permissions> permissions,
                              NoTemporaryFile noTemporary)
{
    SafeSaveResult result;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        result.failure = SafeSaveResult::Failure::CannotCreate;
        result.reason = file.errorString();
        if (noTemporary == NoTemporaryFile::WriteInPlace && QFile::exists(fileName)) {
            const SafeSaveResult inPlace = writeInPlace(fileName, bytes, permissions);
            // When the file can't be opened either, the first reason is the one to give.
            if (inPlace.failure != SafeSaveResult::Failure::CannotCreate)
                return inPlace;
        }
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
