#include "records/RecordLine.h"

#include "records/GridData.h"
#include "records/WeldTable.h"
#include "util/Cp1250.h"

namespace RecordLine {

// clang-format off
const std::array<Field, FieldCount> Fields = {{
    {1, 4, 0},      // weld number
    {5, 10, 1},     // date
    {15, 5, 2},     // time
    {20, 20, 3},    // operator
    {40, 20, 4},    // location
    {60, 20, 5},    // reference number
    {80, 1, 6},     // setting mode ("A" automatic)
    {81, 4, 7},     // fitting manufacturer
    {85, 2, 8},     // fitting type
    {87, 3, 9},     // diameter 1
    {90, 3, 10},    // diameter 2
    {93, 4, 11},    // welding voltage set
    {97, 4, 12},    // welding voltage average
    {101, 4, 13},   // current min
    {105, 4, 14},   // current max
    {109, 4, 15},   // welding time set
    {113, 4, 16},   // welding time done
    {117, 2, 17},   // cooling time set
    {119, 2, 18},   // cooling time done
    {121, 4, 19},   // fitting resistance
    {125, 3, 20},   // ambient temperature
    {128, 2, 22},   // error code
    {130, 5, 23},   // welder status
    {135, 24, 24},  // fitting barcode
    {159, 26, 25},  // traceability 1
    {185, 26, 26},  // traceability 2
    {211, 26, 27},  // traceability 3
    {237, 26, 28},  // traceability 4
    {263, 5, 29},   // supply frequency min
    {268, 5, 30},   // supply frequency max
    {273, 5, 31},   // supply frequency average
    {278, 3, 32},   // supply voltage min
    {281, 3, 33},   // supply voltage max
    {284, 3, 34},   // supply voltage average
    {287, 3, 35},   // transformer temperature
    {290, 5, 36},   // event register
}};
// clang-format on

QByteArray withoutLineEnd(const QByteArray &line)
{
    qsizetype n = line.size();
    if (n > 0 && line[n - 1] == '\n')
        --n;
    if (n > 0 && line[n - 1] == '\r')
        --n;
    return line.left(n);
}

bool looksLikeWeld(QByteArrayView line)
{
    constexpr int NumberEnd = 4;    // positions 1-4
    constexpr int DateTimeEnd = 19; // positions 5-19
    if (line.size() < DateTimeEnd)
        return false;
    for (int i = 0; i < DateTimeEnd; ++i) {
        const char c = line[i];
        const bool digitOrBlank = (c >= '0' && c <= '9') || c == ' ';
        const bool dateMark = c == '.' || c == '-' || c == '/' || c == ':';
        if (!digitOrBlank && (i < NumberEnd || !dateMark))
            return false;
    }
    return true;
}

void parseInto(const QByteArray &line, GridData &grid, int row)
{
    // Windows-1250 maps every byte to one character, so byte positions hold.
    const QString text = Cp1250::decode(withoutLineEnd(line));
    // The row is written once, with its other cells as they were.
    QStringList cells = grid.rowCells(row);
    if (cells.isEmpty())
        return; // no such row
    for (const Field &f : Fields)
        if (f.column < cells.size())
            cells[f.column] = text.mid(f.position - 1, f.length);
    grid.setRowCells(row, cells);
}
} // namespace RecordLine
