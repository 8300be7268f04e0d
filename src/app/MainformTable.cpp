// The main window's side of the weld table: which grid is shown, its headers
// and reset, a record line into a row, the details panel and the filters.

#include "app/Mainform.h"
#include "dialogs/Kalendarz.h"
#include "records/ColumnWidths.h"
#include "records/Filters.h"
#include "records/GridData.h"
#include "records/PanelZgrzewu.h"
#include "records/RecordLine.h"
#include "records/StringGrid.h"
#include "records/WeldDetails.h"
#include "records/WeldTable.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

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
    WeldTable::clearColumnWidths(ColumnMaxWidth);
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
    WeldTable::applyColumnWidths(ColumnMaxWidth, Grid, StringGridFiltr);
}

void TMForm::ParseWeldRecordLine(int row, const QByteArray &line)
{
    RecordLine::parseInto(line, Grid->cellsData(), row);
    Grid->refreshRow(row);
    AddRowToFilterLists(row);
}

void TMForm::CreateWeldDetailsPanel()
{
    DetailsPanel = new TPanelZgrzewu;
    if (PanelZgrzewu) {
        // A place was left for the panel: fill it.
        DetailsPanel->setObjectName(QStringLiteral("PanelZgrzewuPages"));
        QLayout *layout = PanelZgrzewu->layout();
        if (!layout) {
            layout = new QVBoxLayout(PanelZgrzewu);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(DetailsPanel);
    } else {
        PanelZgrzewu = DetailsPanel;
        QWidget *page = Grid->parentWidget();
        if (auto *box = qobject_cast<QBoxLayout *>(page ? page->layout() : nullptr))
            box->insertWidget(box->indexOf(StringGridFiltr) + 1, DetailsPanel);
        else
            DetailsPanel->setParent(page);
        PanelZgrzewu->hide(); // shown by the loaders once a table is there
    }

    for (StringGrid *grid : {Grid, StringGridFiltr})
        connect(grid, &StringGrid::cellSelected, this,
                [this](int column, int row) { GridSelectCell(column, row); });
    connect(DetailsPanel, &TPanelZgrzewu::filtersChanged, this, [this] { ComboOperatorChange(); });
    connect(DetailsPanel, &TPanelZgrzewu::timePeriodRequested, this,
            [this] { SBTimePeriodClick(); });
}

void TMForm::GridSelectCell(int column, int row)
{
    SelectedColumn = column;
    SelectedRow = row;
    StringGrid *shown = ShownGrid();
    if (!shown || !DetailsPanel)
        return;

    setStatusText(2, WeldDetails::cellPositionText(column, row, UiLanguage));
    const WeldDetails::View view =
        WeldDetails::computeView(shown->cellsData(), row, DataKind, UiLanguage);
    DetailsPanel->showView(view);
    if (Memo1)
        for (const QString &line : view.diagnostics)
            Memo1->appendPlainText(line);

    // The service panel's weld-number edit, wherever that window is.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *edit = top->findChild<QLineEdit *>(QStringLiteral("ModyfZgrzew"))) {
            edit->setText(view.serviceWeldNumber);
            break;
        }
    }

    // No position text is accepted yet, so the map shows no position.
    for (const char *name : {"PanelTypGPSManual", "PanelZoom"})
        if (QWidget *w = findChild<QWidget *>(QLatin1String(name)))
            w->hide();
    WeldLatitude.clear();
    WeldLongitude.clear();
}

void TMForm::ShowSelectedWeldAgain()
{
    StringGrid *shown = ShownGrid();
    if (!shown || !DetailsPanel || SelectedRow < 1 || SelectedRow >= shown->rowCount())
        return;
    setStatusText(2, WeldDetails::cellPositionText(SelectedColumn, SelectedRow, UiLanguage));
    DetailsPanel->showView(
        WeldDetails::computeView(shown->cellsData(), SelectedRow, DataKind, UiLanguage));
}

void TMForm::ComboOperatorChange()
{
    if (!DetailsPanel || (Grid->isHidden() && StringGridFiltr->isHidden()))
        return;
    const Filters::Criteria criteria = DetailsPanel->filterCriteria(DataKind);
    const bool filtered = Filters::applyFilter(Grid->cellsData(), criteria,
                                               StringGridFiltr->cellsData(), FilteredSourceRows);
    if (!filtered) {
        StringGridFiltr->refresh();
        return;
    }
    WeldTable::writeHeaderRow(StringGridFiltr->cellsData(), DataKind, UiLanguage);
    StringGridFiltr->refresh();
    WeldTable::applyColumnWidths(ColumnMaxWidth, StringGridFiltr);
    Grid->hide();
    StringGridFiltr->show();
    ApplyLanguageTexts();
}

void TMForm::SBTimePeriodClick()
{
    if (!FormCalendar)
        FormCalendar = new TFormCalendar(this);
    FormCalendar->exec();
    if (FormCalendar->Tag != 1 || !DetailsPanel)
        return;
    DetailsPanel->setDateRange(FormCalendar->startDateText(), FormCalendar->endDateText());
    ComboOperatorChange();
}

void TMForm::AddRowToFilterLists(int row)
{
    if (!DetailsPanel)
        return;
    const GridData &grid = Grid->cellsData();
    namespace Dat = WeldTable::Dat;
    DetailsPanel->addToFilterLists(
        grid.cell(Dat::Operator, row), Filters::LocationDisplayText(grid.cell(Dat::Location, row)),
        grid.cell(Dat::Reference, row), grid.cell(WeldTable::errorCodeColumn(DataKind), row));
}

void TMForm::ResetFilters()
{
    if (!DetailsPanel)
        return;
    DetailsPanel->untickFilters();
    DetailsPanel->clearFilterLists();
}

void TMForm::SetShownGridCell(int column, int row, const QString &text)
{
    StringGrid *shown = ShownGrid();
    if (shown == Grid) {
        Grid->setCell(column, row, text);
    } else if (shown == StringGridFiltr) {
        Filters::writeThrough(Grid->cellsData(), StringGridFiltr->cellsData(), FilteredSourceRows,
                              column, row, text);
        StringGridFiltr->refreshRow(row);
        const size_t r = static_cast<size_t>(row);
        if (r < FilteredSourceRows.size() && FilteredSourceRows[r] > 0)
            Grid->refreshRow(FilteredSourceRows[r]);
    }
}

void TMForm::RemoveShownGridRows(const std::vector<int> &rows)
{
    StringGrid *shown = ShownGrid();
    if (shown == Grid) {
        std::vector<int> sorted = rows;
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        for (int r : sorted)
            if (r >= 1)
                Grid->cellsData().removeRow(r);
        Grid->refresh();
    } else if (shown == StringGridFiltr) {
        Filters::removeRows(Grid->cellsData(), StringGridFiltr->cellsData(), FilteredSourceRows,
                            rows);
        Grid->refresh();
        StringGridFiltr->refresh();
    }
}

QString TMForm::LocationDisplayText(const QString &location)
{
    return Filters::LocationDisplayText(location);
}

std::optional<int> TMForm::ErrorTextToCode(const QString &text)
{
    return WeldDetails::ErrorTextToCode(text);
}
