/*
 * Turns the plain marks of ColourMarks into Qt colours and icons. The style hook is asked for each
 * cell: it reads the row's error and status cells from the grid, asks cellMark for the mark, and
 * converts that mark into a CellStyle.
 */
#include "records/ColourMarkStyle.h"

#include "records/GridData.h"

#include <QPalette>
#include <array>

// The pictures live in a static library: register them before first use.
static void initMarkPictures()
{
    // The function-local static runs Q_INIT_RESOURCE exactly once, however many times the function
    // is called.
    static const bool done = [] {
        Q_INIT_RESOURCE(ColourMarkIcons);
        return true;
    }();
    (void)done;
}

namespace ColourMarks {

QColor textColour(Colour colour)
{
    switch (colour) {
    case Colour::Red:
        return QColor(0xFF, 0x00, 0x00);
    case Colour::Green:
        return QColor(0x00, 0x80, 0x00);
    case Colour::Table:
        break;
    }
    return {};
}

QIcon icon(int index)
{
    // Built once, on the first call, after the pictures are registered. The names are in the order
    // of the Icon values 0..6, so an Icon can be used directly as an index.
    static const std::array<QIcon, IconCount> icons = [] {
        initMarkPictures();
        const char *const names[IconCount] = {"correct",     "no_fitting",    "other_fault",
                                              "stopped",     "power_failure", "voltage_low",
                                              "voltage_high"};
        std::array<QIcon, IconCount> out;
        for (int i = 0; i < IconCount; ++i)
            out[static_cast<size_t>(i)] =
                QIcon(QStringLiteral(":/marks/images/mark_%1.png").arg(QLatin1String(names[i])));
        return out;
    }();
    return index >= 0 && index < IconCount ? icons[static_cast<size_t>(index)] : QIcon();
}

QColor fullTableBackground()
{
    return QColor(0x00, 0x00, 0x00);
}

QColor fullTableText()
{
    return QColor(0xE0, 0xE0, 0xE0);
}

QColor filteredTableBackground()
{
    return QColor(0xC0, 0xDC, 0xC0);
}

StringGrid::StyleHook styleHook(const StringGrid *grid, const QString *dataKind)
{
    // Captures the pointers, not copies, so the kind is looked up again on every draw and a change
    // of *dataKind shows on the next paint.
    return [grid, dataKind](int col, int row) -> std::optional<StringGrid::CellStyle> {
        if (col == 0) {
            if (!grid->fixedFirstColumn())
                return std::nullopt;
            // The fixed column is drawn as a header, whatever the table's colours.
            StringGrid::CellStyle fixed;
            fixed.background = grid->palette().color(QPalette::Button);
            fixed.foreground = grid->palette().color(QPalette::ButtonText);
            return fixed;
        }
        const Kind kind = kindOf(*dataKind);
        const GridData &cells = grid->cellsData();
        const CellMark mark =
            cellMark(kind, col, cells.cell(errorColumn(kind), row), cells.cell(StatusColumn, row));
        // Colour::Table returns no style, so the grid draws that cell in its own colours.
        if (mark.colour == Colour::Table)
            return std::nullopt;
        StringGrid::CellStyle style;
        style.foreground = textColour(mark.colour);
        if (mark.icon != NoIcon) {
            style.icon = icon(mark.icon);
            style.iconPosition = QPoint(mark.iconLeft, IconTop);
        }
        return style;
    };
}

} // namespace ColourMarks
