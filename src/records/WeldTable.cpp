/*
 * Holds the weld table's column headers in both languages and the mapping from DAT column numbers
 * to a table kind's own columns. The XLS header set is derived once from the DAT set through
 * xlsColumn. Header lookups, header rows and table resets choose the set by the kind string, and
 * every kind other than XLS uses the DAT layout.
 */
#include "records/WeldTable.h"

#include "records/GridData.h"

#include <algorithm>

namespace WeldTable {

// clang-format off
const HeaderTable WeldColumnHeaders = {{
    {"Nr zgrzewu", "Weld No"},
    {"Data", "Date"},
    {"Czas", "Time"},
    {"Operator", "Operator"},
    {"Lokalizacja", "Job location"},
    {"Nr Referencyjny", "Reference"},
    {"Rodzaj Nastawy", "Auto/Manual"},
    {"Producent kształtki", "Fitting Manufacturer"},
    {"Typ Kształtki", "Type of Fitting"},
    {"Średnica 1", "Diameter 1"},
    {"Średnica 2", "Diameter 2"},
    {"U zgrzewania[V]", "Welding Voltage"},
    {"U zgrzewania średnie[V]", "Welding Voltage Avr."},
    {"Prąd zgrzewania min[A]", "Welding Current min[A]"},
    {"Prąd zgrzewania max[A]", "Welding Current max[A]"},
    {"Czas zgrzewania zadany[s]", "Welding time expected[s]"},
    {"Czas zgrzewania wykonany[s]", "Welding time elapsed[s]"},
    {"Czas studzenia zadany[min]", "Cooling time expected[min]"},
    {"Czas studzenia wykonany[min]", "Cooling time elapsed[min]"},
    {"Rezystancja [Ohm]", "Fitting resistance [Ohms]"},
    {"Temp.Ot. [C]", "Ambient Temp. [C]"},
    {"Ocena zgrzewu", "Weld Evaluation"},
    {"Kod Błędu", "Error code"},
    {"Status zgrzewarki", "Welder Status"},
    {"Kod kreskowy", "Fitting Barcode"},
    {"Traceability 1", "Traceability 1"},
    {"Traceability 2", "Traceability 2"},
    {"Traceability 3", "Traceability 3"},
    {"Traceability 4", "Traceability 4"},
    {"Częstotliwość zasilania min [Hz]", "Supply Freq min[Hz]"},
    {"Częstotliwość zasilania max [Hz]", "Supply Freq max[Hz]"},
    {"Częstotliwość zasilania avr [Hz]", "Supply Freq avr[Hz]"},
    {"Napięcie zasilania min [V]", "Supply Voltage min[V]"},
    {"Napięcie zasilania max [V]", "Supply Voltage max[V]"},
    {"Napięcie zasilania avr [V]", "Supply Voltage avr[V]"},
    {"Temperatura trafa [C]", "Toroid temperature [C]"},
    {"Rejestr zdarzeń", "Event register"},
    {"Napięcie zgrzewania", "Fusion voltage [V]"},
    {"Prąd zgrzewania [A]", "Welding Current [A]"},
    {"Napięcie zasilania [V]", "Supply Voltage [V]"},
    {"Częstotliwość zasilania [Hz]", "Supply Freq [Hz]"},
}};
// clang-format on

static HeaderTable makeXlsHeaders()
{
    // Starts with every entry empty and places each DAT header at its XLS column, skipping DAT
    // columns that xlsColumn maps to a negative index. The two fixed overrides come after the
    // loop, so they win over whatever it placed there.
    HeaderTable t{};
    for (int c = 0; c < ColumnCount; ++c) {
        const int x = xlsColumn(c);
        if (x >= 0)
            t[static_cast<size_t>(x)] = WeldColumnHeaders[static_cast<size_t>(c)];
    }
    t[0] = {"Nr", "Weld No"};
    t[ColumnCount - 1] = {"", ""};
    return t;
}

// Built during static initialisation from WeldColumnHeaders, which is defined earlier in this file
// and so is ready first.
const HeaderTable XlsColumnHeaders = makeXlsHeaders();

int columnFor(const QString &dataKind, int datColumn)
{
    // For XLS the result can be negative for a DAT column that XLS lacks; callers such as
    // makeXlsHeaders check for that.
    return dataKind == KindXls ? xlsColumn(datColumn) : datColumn;
}

int errorCodeColumn(const QString &dataKind)
{
    return columnFor(dataKind, Dat::ErrorCode);
}

QString columnHeader(const QString &dataKind, int column, int language)
{
    // Out-of-range columns give an empty string. Language 1 picks the English text and any other
    // value Polish, so columnHeader("DAT", 22, 1) is "Error code".
    if (column < 0 || column >= ColumnCount)
        return {};
    const HeaderTable &t = dataKind == KindXls ? XlsColumnHeaders : WeldColumnHeaders;
    return QString::fromUtf8(t[static_cast<size_t>(column)][language == 1 ? 1 : 0]);
}

QStringList headerRow(const QString &dataKind, int language)
{
    QStringList row;
    row.reserve(ColumnCount);
    for (int c = 0; c < ColumnCount; ++c)
        row << columnHeader(dataKind, c, language);
    return row;
}

void writeHeaderRow(GridData &grid, const QString &dataKind, int language)
{
    grid.setColCount(ColumnCount);
    grid.setRowCells(0, headerRow(dataKind, language));
}

void resetTable(GridData &grid, const QString &dataKind, int language)
{
    // Shrinking first drops the old rows without touching their cells one by one.
    grid.setRowCount(GridData::MinRowCount);
    grid.setColCount(ColumnCount);
    // Cleared after the resize so that the header row written next is the only content.
    grid.clearCells();
    writeHeaderRow(grid, dataKind, language);
}

} // namespace WeldTable
