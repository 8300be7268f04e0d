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
    CannotCreate,   // writing: the file could not be created
    WriteFailed,    // writing: the file could not be written or put in place
};

// The kinds of file the loader tells apart by the name's extension.
enum class RecordFileKind { Dat, PreparedProtocol, Xls, Text, Unknown };

// The extension is the text from the last ".", "\\", "/" or ":" of the name
// when that character is "."; it is looked at case-sensitively for "dat" or
// "DAT", "fp3", "XLS" or "xls", "txt" or "TXT" anywhere in it, in that order.
// So "x.xlsx" is a table file and "x.Dat" is unknown.
RecordFileKind RecordFileKindOf(const QString &fileName);

struct RecordFileWriteResult {
    RecordFileError error = RecordFileError::None;
    int row = 0;    // the table row of a RecordTooLong (0: the identification)
    QString detail; // the system's reason for a CannotCreate or WriteFailed
    bool ok() const { return error == RecordFileError::None; }
};

// Writes `bytes` as the whole file through a temporary file that replaces the
// old one only when everything was written; a failure leaves the old file whole.
RecordFileWriteResult SaveRecordFileBytes(const QString &fileName, const QByteArray &bytes);
