#pragma once
// The two fixed-width layouts in which a weld of the table is written as
// text: the 179-character line of the simplified report and the block of four
// lines (125 characters, or 98 without the traceability column) of the full
// report and the welding protocol, with the tables they use. Plain functions
// over the rows of a GridData of the DAT or XLS layout; no widgets.

#include "texts/Tekstyekranowe.h"

#include <QString>
#include <array>
#include <optional>

class GridData;

// Short name of a fitting type in the layouts.
struct FittingShortName {
    int code; // fitting type code (92..98)
    TextPair name;
};
extern const std::array<FittingShortName, 7> FittingShortNames;

// The four 125-character header lines of the block layout.
extern const std::array<TextPair, 4> FullReportBlockHeader;

// "LEGENDA" / "LEGEND".
extern const TextPair LegendTitle;

namespace WeldLineLayout {

constexpr int LineWidth = 179;
constexpr int BlockWidth = 125;      // with the traceability column
constexpr int NarrowBlockWidth = 98; // without it
constexpr int BlockLineCount = 4;

// Bit of the welder's configuration register that says the welder records
// traceability codes (the wide block).
constexpr int TraceabilityBit = 0x02;

// The block width for a configuration register value.
constexpr int blockWidth(int welderConfigRegister)
{
    return (welderConfigRegister & TraceabilityBit) ? BlockWidth : NarrowBlockWidth;
}

// The empty line and block templates.
QString lineTemplate();
QString blockTemplate();

// The fitting type code of a row (92..98), 0 for none: an XLS table names the
// type in Polish capitals, a DAT table holds the two-digit code.
int rowFittingType(const GridData &grid, int row, const QString &dataKind);

// The short name of a fitting type in `language`; empty for an unknown type.
QString fittingShortName(int typeCode, int language);

// Whether the fitting type has a second dimension (saddle, reducer, tapping
// tee, tee).
bool hasSecondDimension(int typeCode);

// The weld number as the layouts write it: a four-character DAT number below
// 1000 loses its first (blank or zero) character; a number of 1000 or more
// keeps all its digits. Blanks that pad an XLS cell go the same way.
QString weldNumberText(const GridData &grid, int row, const QString &dataKind);

// The error code as the line layout writes it: the DAT cell as it stands, the
// code of an XLS error text in decimal; "??" when the cell is no number.
QString errorCodeText(const GridData &grid, int row, const QString &dataKind);

// The error text of the block layout: the row's entry of WeldErrorCodes in
// `language`, "??" for a code without one or a cell that is no number.
QString errorTextOf(const GridData &grid, int row, const QString &dataKind, int language);

// The weld line of a row (179 characters) in `language`, as characters (the
// caller maps them to the file's code page).
QString weldLine(const GridData &grid, int row, const QString &dataKind, int language);

// The four block lines of a row, each `width` characters (125 or 98).
std::array<QString, BlockLineCount> weldBlock(const GridData &grid, int row,
                                              const QString &dataKind, int language, int width);

// Whether every cell of the row is empty (the spare row of a table without
// welds).
bool isEmptyRow(const GridData &grid, int row);

} // namespace WeldLineLayout
