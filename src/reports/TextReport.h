#pragma once
// The simplified and the full text report of a weld table, as a list of
// lines: the simplified report writes one 179-character line per weld and a
// legend of the error codes that occur, the full report a block of four lines
// per weld (98 characters wide, or 125 with the traceability codes). No
// widgets; the main window saves the report a piece of rows at a time, or
// puts its lines into the hidden editor for the welding protocol
// (reports/TextReportCommands.cpp).

#include "reports/ChunkedReport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <bitset>
#include <functional>

class GridData;

namespace TextReport {

// The layout argument of TMForm::BuildTextReport.
enum Layout : int { Full = 0, Simplified = 1 };

// Which error codes 0..22 occur in the report's rows.
using ErrorCodeFlags = std::bitset<23>;

struct Input {
    const GridData *grid = nullptr; // the shown table
    QString dataKind;               // "DAT" or "XLS"
    int language = 0;               // 0 Polish, 1 English
    int welderConfigRegister = 0;   // bit 0x02: traceability codes (wide full report)
    QString identification;         // the welder identification (status panel 1)
};

using LineSink = std::function<void(const QString &line)>;

class Builder {
public:
    explicit Builder(Input input) : in_(std::move(input)) {}

    // The report's lines; sets ErrorCodeUsed.
    QStringList build(int layout);

    // The same lines in pieces: the head (ErrorCodeUsed cleared), the rows
    // [from, to) of the shown table in order, then the tail (the legend).
    void begin(int layout, const LineSink &out);
    void addRows(int from, int to, const LineSink &out);
    void end(const LineSink &out);
    // The table's rows end before this one.
    int endRow() const;

    // Cleared at the start of each report and set for every error code of
    // 0..22 that a row carries; the simplified report's legend lists them.
    ErrorCodeFlags ErrorCodeUsed;

private:
    Input in_;
    int layout_ = Full;
    int width_ = 0;
};

// The report as the saved file holds it (see fileBytes), in pieces of rows.
class FileWriter final : public ChunkedReport {
public:
    FileWriter(Input input, int layout) : builder_(std::move(input)), layout_(layout) {}
    int endRow() const override { return builder_.endRow(); }
    QByteArray head() override;
    QByteArray rows(int from, int to) override;
    QByteArray tail() override;

private:
    Builder builder_;
    int layout_;
};

// The two header lines of the simplified report in `language`.
QStringList simplifiedHeader(int language);

// A weld line as the simplified report writes it: every character outside
// printable ASCII (a letter with a diacritic included) becomes a blank; a
// character outside the code page a "?".
QString printableAscii(const QString &line);
// A block line as the full report writes it: characters of the code page
// stay, others become "?", control characters blanks.
QString codePageText(const QString &line);

// The file name proposed for a report: the loaded file's name with a .dat or
// .xls extension (any that the loader reads as such) replaced by ".txt", or,
// with no file loaded, the welder's model, "_" and its serial number (the
// text after the serial's first ":" up to the blank before its first "N"),
// kept to letters, digits, ".", "_" and "-".
QString suggestedFileName(const QString &loadedFileName, const QString &welderModel,
                          const QString &welderSerial);

// The lines as the saved file holds them: UTF-8, each line ended by CR LF.
QByteArray fileBytes(const QStringList &lines);

} // namespace TextReport
