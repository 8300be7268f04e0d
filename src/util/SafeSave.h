#pragma once
// The one place a file is saved: the whole contents go to a temporary file
// beside it, which replaces the old file only when everything was written.
// A failure leaves the old file as it was.

#include <QByteArray>
#include <QFileDevice>
#include <QString>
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
    Fail,         // the save fails; the old file stays
    WriteInPlace, // an existing file is overwritten directly, in one write
};

// Writes `bytes` as the whole file `fileName`; with `permissions` the new
// file gets them before it takes the old one's place. Writing in place is
// not atomic: only for small files whose loss of changes is worse.
SafeSaveResult SaveFileSafely(const QString &fileName, const QByteArray &bytes,
                              std::optional<QFileDevice::Permissions> permissions = std::nullopt,
                              NoTemporaryFile noTemporary = NoTemporaryFile::Fail);
