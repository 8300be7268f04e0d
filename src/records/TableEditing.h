#pragma once
// Editing the weld table, without widgets: which columns a user may change,
// which characters an edited cell can't hold, and removing rows.

#include "texts/Tekstyekranowe.h"

#include <QString>
#include <QStringView>
#include <vector>

class GridData;

// Asked before the selected welds are removed.
extern const TextPair TxtRemoveSelectedWelds;
// Shown when typed or pasted text would put a refused character into a cell.
extern const TextPair TxtRefusedCharacter;

namespace TableEditing {

// The operator, location and reference columns (3, 4, 5): the only ones a
// user may change.
bool isEditableColumn(int column);

// ";" separates the fields of a report file, TAB and the line ends those of
// a table file: an edited cell holds none of them.
bool isRefusedCharacter(QChar c);
// How many refused characters `text` holds.
qsizetype refusedCharacterCount(QStringView text);

// Removes the given rows of `grid` (grid rows in any order; duplicates, the
// header row and rows past the end are ignored) in one pass over the table.
// The table keeps at least one weld row: removing every weld leaves one empty
// row. Returns how many rows were removed.
int removeRows(GridData &grid, std::vector<int> rows);

// The rows `rows` names, sorted, without duplicates and without rows outside
// 1..rowCount-1.
std::vector<int> weldRows(std::vector<int> rows, int rowCount);

} // namespace TableEditing
