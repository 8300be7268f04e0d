#pragma once
// How the weld table marks its welds: the data cells of a weld with a
// non-zero error code in red, those of a correct weld in green, and in DAT
// tables an icon for the error kind in the error column and one in the status
// column when the welder reported any status bit. Plain values only: the UI
// turns them into colours and pictures (records/ColourMarkStyle.h).
//
// The rule is asked for every cell the table draws, so it reads the two cells
// in place and allocates nothing.

#include <QString>
#include <QStringView>

namespace ColourMarks {

// The colour of a cell's text; Table keeps the table's own drawing.
enum class Colour : unsigned char { Table, Red, Green };

// The seven mark icons.
enum Icon : int {
    NoIcon = -1,
    IconCorrect = 0,      // error code 0
    IconNoFitting = 1,    // code 1
    IconOtherFault = 2,   // any code without an icon of its own; a status bit
    IconStopped = 3,      // code 3: stopped by the user
    IconPowerFailure = 4, // code 7
    IconVoltageLow = 5,   // code 4
    IconVoltageHigh = 6,  // code 5
};
constexpr int IconCount = 7;

// Where an icon sits: its distance from the cell's left edge and top.
constexpr int IconTop = 3;
constexpr int OtherFaultIconLeft = 20;
constexpr int StatusIconLeft = 40;

struct CellMark {
    Colour colour = Colour::Table;
    int icon = NoIcon;
    int iconLeft = 0; // pixels from the cell's left edge (the icon's top is IconTop)

    friend bool operator==(const CellMark &, const CellMark &) = default;
};

// The kinds of table the rule tells apart (TMForm::DataKind): DAT tables
// hold the error code as a number and get icons, XLS tables hold an error
// text and get colours only, any other kind counts as correct welds.
enum class Kind : unsigned char { Dat, Xls, Other };
Kind kindOf(const QString &dataKind);

// The columns the rule reads: the error code (22, or 21 in XLS tables) and
// the welder status (23, DAT tables only).
constexpr int errorColumn(Kind kind)
{
    return kind == Kind::Xls ? 21 : 22;
}
constexpr int StatusColumn = 23;

// The mark of cell `column` of a weld row whose error cell holds `errorCell`
// and whose status cell holds `statusCell`, in a table of `kind`. Column 0
// keeps the table's drawing, and so does every cell of a row whose error
// code is not a number: such a row is drawn in the table's own (readable)
// colours. A status that is not a number gives no status icon.
CellMark cellMark(Kind kind, int column, QStringView errorCell, QStringView statusCell);

} // namespace ColourMarks
