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

// Writes `bytes` as the whole file `fileName`; with `permissions` the new
// file gets them before it takes the old one's place.
SafeSaveResult SaveFileSafely(const QString &fileName, const QByteArray &bytes,
                              std::optional<QFileDevice::Permissions> permissions = std::nullopt);
