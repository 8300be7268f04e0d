/*
 * Decides a cell's mark from the row's error and status texts. kindOf maps the table's kind name,
 * cellMark picks the colour, and for DAT tables errorIcon picks the error column's icon, while the
 * status column gets an icon for any non-zero status.
 */
#include "records/ColourMarks.h"

#include "records/WeldDetails.h"
#include "records/WeldTable.h"

#include <optional>

namespace ColourMarks {

namespace {

// Surrounding spaces are allowed: " 3 " gives 3, while an empty or non-numeric cell gives nullopt.
std::optional<int> number(QStringView text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Codes 2, 6, 8 and above, and negative codes, share the other-fault icon shifted to
// OtherFaultIconLeft; the rest sit at the left edge.
CellMark errorIcon(CellMark mark, int code)
{
    switch (code) {
    case 0:
        mark.icon = IconCorrect;
        break;
    case 1:
        mark.icon = IconNoFitting;
        break;
    case 3:
        mark.icon = IconStopped;
        break;
    case 4:
        mark.icon = IconVoltageLow;
        break;
    case 5:
        mark.icon = IconVoltageHigh;
        break;
    case 7:
        mark.icon = IconPowerFailure;
        break;
    default:
        mark.icon = IconOtherFault;
        mark.iconLeft = OtherFaultIconLeft;
        break;
    }
    return mark;
}

} // namespace

Kind kindOf(const QString &dataKind)
{
    if (dataKind == WeldTable::KindDat)
        return Kind::Dat;
    if (dataKind == WeldTable::KindXls)
        return Kind::Xls;
    return Kind::Other;
}

CellMark cellMark(Kind kind, int column, QStringView errorCell, QStringView statusCell)
{
    if (column <= 0)
        return {};
    // Starts at 0, so tables of any other kind mark every row green.
    std::optional<int> code = 0;
    if (kind == Kind::Dat)
        code = number(errorCell);
    else if (kind == Kind::Xls)
        code = WeldDetails::ErrorTextToCode(errorCell);
    if (!code)
        return {};

    CellMark mark;
    mark.colour = *code != 0 ? Colour::Red : Colour::Green;
    if (kind != Kind::Dat)
        return mark;
    // Example: a DAT row with code 4 gets red text, plus the low-voltage icon in column 22.
    if (column == errorColumn(kind))
        return errorIcon(mark, *code);
    if (column == StatusColumn) {
        const std::optional<int> status = number(statusCell);
        if (status && *status != 0) {
            mark.icon = IconOtherFault;
            mark.iconLeft = StatusIconLeft;
        }
    }
    return mark;
}

} // namespace ColourMarks
