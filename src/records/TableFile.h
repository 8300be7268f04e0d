#pragma once
// The table file (.xls): tab-separated 8-bit Windows-1250 text, despite the
// extension not a workbook. Line 1 is the welder identification, line 2 the
// 36 column names of XlsHeaderLine, then one line per weld: the 41 cells of
// the row, each followed by a TAB, the barcode cell (column 23) with "'" in
// front. Lines end with CR LF; the reader also takes LF alone.

#include "records/GridData.h"
#include "records/RecordFileResult.h"

#include <QByteArray>
#include <QStringList>

inline constexpr int TableFileColumns = 41;
inline constexpr int TableFileBarcodeColumn = 23;
// The longest line of a table file, CR LF not counted: the longest weld line
// the writer makes. A longer line is a damaged file.
inline constexpr qsizetype TableFileMaxLine = 10000;

// The 36 names of the header line (XLS columns 0 to 35).
const QStringList &XlsHeaderLine();

struct TableFileContents {
    RecordFileError error = RecordFileError::None;
    bool hasIdentification = false; // the file had a first line
    QString identification;         // the first line, as it stands
    // Row 0: the file's header line (its first headerFieldCount cells);
    // rows 1..weldCount: the welds. Always 41 columns.
    GridData grid{TableFileColumns, GridData::MinRowCount};
    int headerFieldCount = 0; // 0: the file had no header line
    int weldCount = 0;
};

// Reads the lines of a table file. Every field is taken as it stands, except
// that an empty field reads as a single blank, the cells of columns 7, 9-12
// and 15-20 shorter than four characters get blanks in front, and the barcode
// cell loses a leading "'" and is cut to 24 characters. Reading stops at the
// first empty line after the identification; at most 41 fields of a line count.
// A line above TableFileMaxLine ends the reading with Corrupted: the lines
// before it are kept, no row is made of it.
TableFileContents ReadTableFileData(const QByteArray &bytes);
TableFileContents ReadTableFile(const QString &fileName);

// The bytes of a table file of rows 1..rowCount()-1 of `grid`. TAB, CR and LF
// inside a cell (and CR, LF in the identification) are written as blanks, since
// the format has no way to carry them. A line above TableFileMaxLine, which
// the reader would refuse, gives RecordTooLong with its row (0: the
// identification) and no bytes.
RecordFileWriteResult EncodeTableFile(const GridData &grid, const QString &identification,
                                      QByteArray &out);

// Writes the file atomically: on failure the previous file stays whole.
RecordFileWriteResult WriteTableFile(const QString &fileName, const GridData &grid,
                                     const QString &identification);
