#pragma once
// The report file (.dat): the program's own file of a DAT table.
//
//   13 bytes  ReportFileSignature
//    2 bytes  N, big-endian; N bytes of welder identification (8-bit); CR LF
//   per weld: 2 bytes L, big-endian; L bytes of record, RC4 under ProtocolKey
//             with a fresh key schedule per record; CR LF
//
// A record's plaintext is the 41 cells of the row in Windows-1250, each
// followed by ";". There is no record count and no trailer.

#include "records/GridData.h"
#include "records/RecordFileResult.h"

#include <QByteArray>
#include <QByteArrayView>

inline constexpr QByteArrayView ReportFileSignature{"q9r3nfd$@vAdf", 13};
inline constexpr int ReportFileColumns = 41;
// The longest identification block and record a reader accepts (it reads a
// block and its CR LF into 30000 bytes). The writer refuses anything longer.
inline constexpr int ReportFileMaxBlock = 29998;

struct ReportFileContents {
    RecordFileError error = RecordFileError::None;
    // The printable ASCII characters of the identification block, up to its first LF.
    QString identification;
    // The same after CleanWelderIdentification.
    QString cleanedIdentification;
    // Rows 1..recordCount hold the welds (row 0 is left empty for the headers).
    GridData grid{ReportFileColumns, GridData::MinRowCount};
    int recordCount = 0;
    // A plain-text copy of the file, when asked for: the cleaned
    // identification, then the plaintext of each record, one line each.
    QString plainCopy;
};

// Reads a whole report file. NotAReportFile and Corrupted-in-the-header leave
// no rows; Truncated and Corrupted-in-a-record keep the complete records read
// before the fault.
enum class PlainCopy { Without, With };
ReportFileContents ReadReportFileData(QByteArrayView bytes, PlainCopy copy = PlainCopy::Without);
ReportFileContents ReadReportFile(const QString &fileName, PlainCopy copy = PlainCopy::Without);

// The bytes of a report file of rows 1..rowCount()-1 of `grid`. A ";" inside a
// cell is written as a blank (it would split the cell on reading). Refuses
// (RecordTooLong, `out` emptied) a record or identification above ReportFileMaxBlock.
RecordFileWriteResult EncodeReportFile(const GridData &grid, const QString &identification,
                                       QByteArray &out);

// Writes the file atomically: on any failure the previous file stays whole.
RecordFileWriteResult WriteReportFile(const QString &fileName, const GridData &grid,
                                      const QString &identification);
