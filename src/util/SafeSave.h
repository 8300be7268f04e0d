#pragma once
// The one place a file is saved: the whole contents go to a temporary file
// beside it, which replaces the old file only when everything was written.
// A failure leaves the old file as it was.

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>
#include <optional>

struct SafeSaveResult {
    enum class Failure {
        None,
        CannotCreate, // the temporary file could not be made (folder, rights)
        WriteFailed,  // writing or putting the file in place failed
    };
    Failure failure = Failure::None;
    QString reason; // the system's words for a failure
    bool ok() const { return failure == Failure::None; }
};

// What a save may do when no temporary file can be made beside the file (a
// folder the user can't write, though the file itself is writable).
enum class NoTemporaryFile {
    Fail, // the save fails; the old file stays
    // An existing file is overwritten directly. The room for the new text is
    // taken before the first old byte is overwritten, and a write that still
    // fails part way puts the old bytes back.
    WriteInPlace,
};

// Writes `bytes` as the whole file `fileName`; with `permissions` the new
// file gets them before it takes the old one's place. Writing in place is
// not atomic (a crash in the middle still cuts the file): only for small
// files whose loss of changes is worse.
SafeSaveResult SaveFileSafely(const QString &fileName, const QByteArray &bytes,
                              std::optional<QFileDevice::Permissions> permissions = std::nullopt,
                              NoTemporaryFile noTemporary = NoTemporaryFile::Fail);

// The call that writes a file in place, in the form of pwrite(): the bytes
// written, or -1 with errno set. Tests put in one that fails part way.
using InPlaceWrite = std::function<qint64(int fd, const char *data, qint64 size, qint64 offset)>;
// Puts `write` in force (empty: the system's) and returns the one before.
InPlaceWrite SetInPlaceWrite(InPlaceWrite write);
