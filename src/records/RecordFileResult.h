#pragma once
// What a report-file (.dat) or table-file (.xls) reader or writer tells its
// caller. The loaders and Save as turn it into a message.

#include <QString>

enum class RecordFileError {
    None,
    CannotOpen,     // the file could not be opened for reading
    NotAReportFile, // too short for the signature, or another signature
    Corrupted,      // a length above what the reader accepts
    Truncated,      // the file ends inside a record; the complete records were read
    RecordTooLong,  // writing: a record (or the identification) longer than a reader accepts
    WriteFailed,    // writing: the file could not be created, written or put in place
};

struct RecordFileWriteResult {
    RecordFileError error = RecordFileError::None;
    int row = 0;    // the table row of a RecordTooLong (0: the identification)
    QString detail; // the system's reason for a WriteFailed
    bool ok() const { return error == RecordFileError::None; }
};

// Writes `bytes` as the whole file through a temporary file that replaces the
// old one only when everything was written; a failure leaves the old file whole.
RecordFileWriteResult SaveRecordFileBytes(const QString &fileName, const QByteArray &bytes);
