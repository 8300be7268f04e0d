#pragma once
// The weld table: its two column layouts (DAT from a welder or a .dat file,
// XLS from a tab-separated table file), their header tables in both
// languages and the reset before a load, on GridData. The automatic widths
// of columns 0..16 are measured by the UI (records/ColumnWidths.h).

#include <QString>
#include <QStringList>
#include <array>

class GridData;
class StringGrid;

namespace WeldTable {

constexpr int ColumnCount = 41;      // both grids always have 41 columns
constexpr int AutoWidthColumns = 17; // columns 0..16 get automatic widths
constexpr int WidthMargin = 5;       // automatic width = widest text + 5

// Kinds of table (TMForm::DataKind).
inline const QString KindUnknown = QStringLiteral("unknown");
inline const QString KindDat = QStringLiteral("DAT");
inline const QString KindXls = QStringLiteral("XLS");
inline const QString KindTxt = QStringLiteral("TXT");

// Column numbers of the DAT layout.
namespace Dat {
enum Column : int {
    WeldNo = 0,
    Date = 1,
    Time = 2,
    Operator = 3,
    Location = 4,
    Reference = 5,
    SettingMode = 6,
    FittingMaker = 7,
    FittingType = 8,
    Diameter1 = 9,
    Diameter2 = 10,
    VoltageSet = 11,
    VoltageAvg = 12,
    CurrentMin = 13,
    CurrentMax = 14,
    WeldTimeSet = 15,
    WeldTimeDone = 16,
    CoolTimeSet = 17,
    CoolTimeDone = 18,
    Resistance = 19,
    AmbientTemp = 20,
    Evaluation = 21,
    ErrorCode = 22,
    WelderStatus = 23,
    Barcode = 24,
    Trace1 = 25,
    Trace2 = 26,
    Trace3 = 27,
    Trace4 = 28,
    FreqMin = 29,
    FreqMax = 30,
    FreqAvg = 31,
    SupplyMin = 32,
    SupplyMax = 33,
    SupplyAvg = 34,
    TransformerTemp = 35,
    EventRegister = 36,
    SeriesWeldVoltage = 37,
    SeriesWeldCurrent = 38,
    SeriesSupplyVoltage = 39,
    SeriesSupplyFreq = 40,
};
} // namespace Dat

// The XLS layout has no evaluation column: columns 0..20 are the DAT ones,
// from the error code on each XLS number is the DAT number less one.
// Returns -1 for the evaluation column, which an XLS table lacks.
constexpr int xlsColumn(int datColumn)
{
    if (datColumn < Dat::Evaluation)
        return datColumn;
    if (datColumn == Dat::Evaluation)
        return -1;
    return datColumn - 1;
}

// The column of a DAT-layout field in a table of the given kind.
int columnFor(const QString &dataKind, int datColumn);
// Column of the error code: 21 in XLS tables, 22 otherwise.
int errorCodeColumn(const QString &dataKind);

// Header tables: one [Polish, English] pair per column (UTF-8).
using HeaderTable = std::array<std::array<const char *, 2>, ColumnCount>;
extern const HeaderTable WeldColumnHeaders;
extern const HeaderTable XlsColumnHeaders;

// The header of `column` for a table of `dataKind` ("XLS" takes the XLS
// table, every other kind the DAT one) in `language` (0 Polish, 1 English).
QString columnHeader(const QString &dataKind, int column, int language);
QStringList headerRow(const QString &dataKind, int language);

// Writes row 0 of `grid` from the kind's header table; the grid gets 41 columns.
void writeHeaderRow(GridData &grid, const QString &dataKind, int language);

// The table reset: every cell empty, 41 columns, RowCount 2, header row of
// the kind written.
void resetTable(GridData &grid, const QString &dataKind, int language);

// Widest text per column since the last reset, in pixels of the grid's font;
// only entries 0..AutoWidthColumns-1 are used.
using ColumnWidths = std::array<int, ColumnCount>;

} // namespace WeldTable

// The column header tables under the names the rest of the program uses.
using WeldTable::WeldColumnHeaders;
using WeldTable::XlsColumnHeaders;
