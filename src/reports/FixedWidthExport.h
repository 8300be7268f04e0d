#pragma once
// The 80-column text report of the weld table: a title, the welder
// identification, the welds in blocks by their reference number (the
// construction site), one line of sixteen right-aligned fields per weld, and
// the legend of the column abbreviations; or the lines of the text view. Bytes
// in Windows-1250 with CR LF line ends. No widgets: TMForm::ExportTextReport
// asks the questions and writes the file.

#include "reports/ChunkedReport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

class GridData;

namespace FixedWidthExport {

// Widths of the sixteen report columns (with 17 separators, 80 characters).
constexpr std::array<int, 16> FieldWidths = {10, 5, 2, 4, 1, 4, 10, 4, 4, 3, 3, 2, 2, 3, 4, 2};
constexpr int LineWidth = 80;

// The template sets: 0 Polish, 1 English.
enum TemplateSet : int { Polish = 0, English = 1 };

// The extension of a file name: from its last ".", "\", "/" or ":" when that
// character is "."; empty otherwise.
QString extensionOf(const QString &fileName);
// A name whose extension contains "htm" asks for the HTML report.
bool isHtmlRequest(const QString &fileName);
// The name the report is written under: an HTML request keeps an ".htm" or
// ".html" extension and otherwise gets ".htm" added; any other name keeps a
// ".txt" extension (any letter case) and otherwise gets ".txt" added.
QString targetFileName(const QString &fileName);

// The sixteen values of a row in report order: date, time, operator, weld
// number, setting, fitting manufacturer, fitting type, set and average
// voltage, set and elapsed fusion time, set and elapsed cooling time, ambient
// temperature, resistance, error code. Blanks around the cells are dropped.
std::array<QString, 16> rowValues(const GridData &grid, int row, const QString &dataKind);
// The block key of a row: its reference number.
QString blockKey(const GridData &grid, int row);

struct TableReport {
    const GridData *grid = nullptr; // the full table (Grid)
    QString dataKind;               // "DAT" or "XLS"
    int templateSet = Polish;
    QString identification;           // status panel 1
    QString headerText1, headerText2; // written under the identification
};

// The report of the table in pieces of rows: a block is carried on from one
// piece to the next.
class TableReportWriter final : public ChunkedReport {
public:
    explicit TableReportWriter(TableReport report) : report_(std::move(report)) {}
    int endRow() const override;
    QByteArray head() override;
    QByteArray rows(int from, int to) override;
    QByteArray tail() override;

private:
    TableReport report_;
    QString keyInProgress_;
    bool anyWeldWritten_ = false;
};

// The report of the table, as the file's bytes.
QByteArray tableReportBytes(const TableReport &report);
// The text view's lines, each followed by a blank, as the file's bytes.
QByteArray textViewBytes(const QStringList &lines);

} // namespace FixedWidthExport
