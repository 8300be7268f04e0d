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
#include <QFile>
#include <memory>
#include <utility>
#include <vector>

inline constexpr QByteArrayView ReportFileSignature{"q9r3nfd$@vAdf", 13};
inline constexpr int ReportFileColumns = 41;
// The longest identification block and record a reader accepts (it reads a
// block and its CR LF into 30000 bytes). The writer refuses anything longer.
inline constexpr int ReportFileMaxBlock = 29998;

// The plain-text copy of what a report file held: the cleaned identification,
// then the plaintext of each record, one line each, every line ended by LF.
// It keeps the rows read (sharing them with the table, so holding it costs
// little) and makes the text only when asked.
class ReportFilePlainCopy {
public:
    bool isNull() const { return !rows_; }
    QString text() const;
    // When `table` holds the rows read as they were (the table the file was
    // loaded into, its header row aside), the copy keeps the table's list of
    // rows rather than one of its own.
    void shareRowsWith(const GridData &table);

private:
    friend class ReportFileDecoder;
    QString identification_;
    std::shared_ptr<GridData> rows_; // rows 1..count_ as read
    int count_ = 0;
    // Records whose plaintext their row does not give back (not 41 fields
    // each ended by ";"): the row number and the plaintext.
    std::vector<std::pair<int, QByteArray>> irregular_;
};

struct ReportFileContents {
    RecordFileError error = RecordFileError::None;
    // The printable ASCII characters of the identification block, up to its first LF.
    QString identification;
    // The same after CleanWelderIdentification.
    QString cleanedIdentification;
    // Rows 1..recordCount hold the welds (row 0 is left empty for the headers).
    GridData grid{ReportFileColumns, GridData::MinRowCount};
    int recordCount = 0;
    // The plain-text copy (ReportFilePlainCopy::text()), when asked for With.
    QString plainCopy;
    // What makes the copy later, when asked for OnDemand.
    ReportFilePlainCopy plainCopySource;
};

// Reads a whole report file. NotAReportFile and Corrupted-in-the-header leave
// no rows; Truncated and Corrupted-in-a-record keep the complete records read
// before the fault.
enum class PlainCopy { Without, With, OnDemand };
ReportFileContents ReadReportFileData(QByteArrayView bytes, PlainCopy copy = PlainCopy::Without);
ReportFileContents ReadReportFile(const QString &fileName, PlainCopy copy = PlainCopy::Without);

// A report file read in two steps, for a caller that tells the user between
// them: open() checks the signature, read() reads the rest a piece at a time
// (the whole file is never held at once).
class ReportFileReader {
public:
    // CannotOpen, NotAReportFile or None.
    RecordFileError open(const QString &fileName);
    ReportFileContents read(PlainCopy copy = PlainCopy::Without);

private:
    QFile file_;
};

// The bytes of a report file of rows 1..rowCount()-1 of `grid`. A ";" inside a
// cell is written as a blank (it would split the cell on reading). Refuses
// (RecordTooLong, `out` emptied) a record or identification above ReportFileMaxBlock.
RecordFileWriteResult EncodeReportFile(const GridData &grid, const QString &identification,
                                       QByteArray &out);

// Writes the file atomically: on any failure the previous file stays whole.
RecordFileWriteResult WriteReportFile(const QString &fileName, const GridData &grid,
                                      const QString &identification);
