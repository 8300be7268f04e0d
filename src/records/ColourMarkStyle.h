#pragma once
// The colour marks of the weld table on screen: the colours and pictures of
// the rule in records/ColourMarks.h, and the style hook that applies the rule
// to a StringGrid.

#include "records/ColourMarks.h"
#include "records/StringGrid.h"

#include <QColor>
#include <QIcon>

namespace ColourMarks {

// Red and green; an invalid colour for Colour::Table.
QColor textColour(Colour colour);
// Mark icon `index` (0..IconCount-1); a null icon otherwise.
QIcon icon(int index);

// The tables' own colours: black behind the full table, with light text for
// the rows that carry no mark; pale green behind the filtered copy.
QColor fullTableBackground();
QColor fullTableText();
QColor filteredTableBackground();

// A style hook that marks the weld rows of `grid` by the rule, for the table
// kind `*dataKind` names when the cell is drawn ("DAT", "XLS", ...). Both
// must outlive the hook. A grid with a fixed first column keeps that
// column's header look.
StringGrid::StyleHook styleHook(const StringGrid *grid, const QString *dataKind);

} // namespace ColourMarks
