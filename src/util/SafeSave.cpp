#include "util/SafeSave.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

InPlaceWrite &inPlaceWrite()
{
    static InPlaceWrite write;
    return write;
}

// All of `bytes` from the start of the file; false with errno set when a
// write fails.
bool writeFromStart(int fd, const QByteArray &bytes)
{
    const InPlaceWrite &write = inPlaceWrite();
    qint64 done = 0;
    while (done < bytes.size()) {
        const char *data = bytes.constData() + done;
        const qint64 size = bytes.size() - done;
        const qint64 n = write ? write(fd, data, size, done) : ::pwrite(fd, data, size, done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = ENOSPC; // a write that takes nothing: no room
            return false;
        }
        done += n;
    }
    return true;
}

// Makes `old` the whole file again, as far as it goes.
void putBack(int fd, const QByteArray &old)
{
    if (writeFromStart(fd, old) && ::ftruncate(fd, old.size()) == 0)
        ::fsync(fd);
}

SafeSaveResult writeFailed(int error)
{
    SafeSaveResult result;
    result.failure = SafeSaveResult::Failure::WriteFailed;
    result.reason = qt_error_string(error);
    return result;
}

// Overwrites an existing file without truncating it first. The room for the
// new text is taken before any old byte is overwritten (a full disk then
// fails the save with the old file as it was), and should a write still
// fail part way the old bytes are put back where they stood.
SafeSaveResult writeInPlace(const QString &fileName, const QByteArray &bytes,
                            std::optional<QFileDevice::Permissions> permissions)
{
    SafeSaveResult result;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        result.failure = SafeSaveResult::Failure::CannotCreate;
        result.reason = file.errorString();
        return result;
    }
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.failure = SafeSaveResult::Failure::CannotCreate;
        result.reason = file.errorString();
        return result;
    }
    const int fd = file.handle();
    if (bytes.size() > old.size()) {
        const int error = ::posix_fallocate(fd, 0, bytes.size());
        // A file system that can't reserve room leaves it to the writes.
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
            putBack(fd, old); // without whatever part was reserved
            return writeFailed(error);
        }
    }
    // A file system that can't sync (EINVAL) has the bytes all the same.
    if (!writeFromStart(fd, bytes) || ::ftruncate(fd, bytes.size()) != 0
        || (::fsync(fd) != 0 && errno != EINVAL)) {
        const int error = errno;
        putBack(fd, old);
        return writeFailed(error);
    }
    if (permissions)
        file.setPermissions(*permissions); // kept as they were when not ours to change
    return result;
}

} // namespace

InPlaceWrite SetInPlaceWrite(InPlaceWrite write)
{
    return std::exchange(inPlaceWrite(), std::move(write));
}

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
    // What the file's buffer still holds is written by flush(): commit()
    // would not see that write fail and would put a cut file in place.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        result.failure = SafeSaveResult::Failure::WriteFailed;
        result.reason = file.errorString();
        file.cancelWriting();
    }
    return result;
}
