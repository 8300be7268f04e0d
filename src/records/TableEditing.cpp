/*
 * Table editing rules free of widgets: which columns a user may edit, which characters an edited
 * cell refuses, and removal of rows. removeRows cleans its list through weldRows before editing
 * the grid.
 */
#include "records/TableEditing.h"

#include "records/GridData.h"
#include "records/WeldTable.h"

#include <algorithm>

const TextPair TxtRemoveSelectedWelds{u"Usunąć zaznaczone zgrzewy?",
                                      u"Do you want to remove selected welds?"};
const TextPair TxtRefusedCharacter{
    u"Pole nie może zawierać średnika (;), tabulatora ani znaku końca wiersza.",
    u"The field cannot hold a semicolon (;), a tab or a line break."};

namespace TableEditing {

bool isEditableColumn(int column)
{
    namespace Dat = WeldTable::Dat;
    // The operator, location and reference columns, as numbered in WeldTable::Dat.
    return column == Dat::Operator || column == Dat::Location || column == Dat::Reference;
}

bool isRefusedCharacter(QChar c)
{
    return c == u';' || c == u'\t' || c == u'\r' || c == u'\n';
}

qsizetype refusedCharacterCount(QStringView text)
{
    return std::count_if(text.begin(), text.end(), isRefusedCharacter);
}

std::vector<int> weldRows(std::vector<int> rows, int rowCount)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // With rows {5,0,3,3,9} and rowCount 6, the steps give {0,3,3,5,9}, then {0,3,5,9}, then
    // {3,5,9} and finally {3,5}.
    rows.erase(rows.begin(), std::lower_bound(rows.begin(), rows.end(), 1));
    rows.erase(std::lower_bound(rows.begin(), rows.end(), rowCount), rows.end());
    return rows;
}

int removeRows(GridData &grid, std::vector<int> rows)
{
    rows = weldRows(std::move(rows), grid.rowCount());
    if (rows.empty())
        return 0;
    // In one pass; when every weld went, one empty row stays.
    const int removed = static_cast<int>(rows.size());
    grid.removeRows(std::move(rows));
    return removed;
}

} // namespace TableEditing
