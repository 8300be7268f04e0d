// The main window's side of the weld table: which grid is shown, its
// headers and reset, and a record line from the welder into a row.
#include "app/Mainform.h"
#include "records/GridData.h"
#include "records/PanelZgrzewu.h"
#include "records/RecordLine.h"
#include "records/StringGrid.h"
#include "records/WeldTable.h"

StringGrid *TMForm::ShownGrid() const
{
    const bool gridShown = Grid && !Grid->isHidden();
    const bool filtrShown = StringGridFiltr && !StringGridFiltr->isHidden();
    if (gridShown && !filtrShown)
        return Grid;
    if (filtrShown && !gridShown)
        return StringGridFiltr;
    return nullptr;
}

void TMForm::SetGridHeaders()
{
    StringGrid *shown = ShownGrid();
    if (!shown)
        return;
    if (shown->colCount() != WeldTable::ColumnCount)
        shown->setColCount(WeldTable::ColumnCount);
    const QStringList headers = WeldTable::headerRow(DataKind, UiLanguage);
    for (int c = 0; c < WeldTable::ColumnCount; ++c)
        shown->setCell(c, 0, headers[c]);
}

void TMForm::ResetWeldTable(const QString &kind)
{
    WeldTable::resetTable(Grid->cellsData(), kind, UiLanguage);
    Grid->refresh();
    Grid->show();
    // Only one grid may be visible, or no grid counts as shown.
    StringGridFiltr->hide();
    if (DetailsPanel)
        DetailsPanel->clearFilterLists();
    DataKind = kind;
}

void TMForm::ApplyColumnMaxWidths()
{
    WeldTable::applyColumnMaxWidths(Grid, StringGridFiltr);
}

void TMForm::ParseWeldRecordLine(int row, const QByteArray &line)
{
    RecordLine::parseInto(line, Grid->cellsData(), row);
    Grid->refreshRow(row);
    AddRowToFilterLists(row);
}
