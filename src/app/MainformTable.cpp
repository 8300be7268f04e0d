// The main window's side of the weld table: which grid is shown, its headers
// and reset, a record line into a row, the details panel, the filters, the
// colour marks, editing and deleting rows.

#include "app/Mainform.h"

#include "dialogs/Kalendarz.h"
#include "online/MapPanel.h"
#include "platform/Prompts.h"
#include "records/ColourMarkStyle.h"
#include "records/ColumnWidths.h"
#include "records/Filters.h"
#include "records/GridData.h"
#include "records/PanelZgrzewu.h"
#include "records/RecordLine.h"
#include "records/StringGrid.h"
#include "records/TableEditing.h"
#include "records/WeldDetails.h"
#include "records/WeldTable.h"

#include "service/PanelSerwis.h"
#include "texts/ControlTexts.h"
#include "texts/Tekstyekranowe.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

// Runs an action on every double click on the widget it watches.
class DoubleClickWatcher final : public QObject {
public:
    DoubleClickWatcher(QObject *watched, std::function<void()> action)
        : QObject(watched), action_(std::move(action))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            action_();
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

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
    // Only a header that changes is written: each one written repaints the header.
    const QStringList headers = WeldTable::headerRow(DataKind, UiLanguage);
    for (int c = 0; c < WeldTable::ColumnCount; ++c)
        if (shown->cell(c, 0) != headers[c])
            shown->setCell(c, 0, headers[c]);
}

void TMForm::ResetWeldTable(const QString &kind)
{
    CloseWeldFieldEdits();
    WeldTable::resetTable(Grid->cellsData(), kind, UiLanguage);
    WeldTable::clearColumnWidths(ColumnMaxWidth);
    Grid->refresh();
    Grid->show();
    // Only one grid may be visible, or no grid counts as shown.
    StringGridFiltr->hide();
    if (DetailsPanel)
        DetailsPanel->clearFilterLists();
    DataKind = kind;
    // What the table held of an earlier transfer is gone.
    partialTableNote_.clear();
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
    for (StringGrid *grid : {Grid, StringGridFiltr})
        connect(grid, &StringGrid::cellSelected, this,
                [this](int column, int row) { GridSelectCell(column, row); });
    CreateColourMarks();
    CreateTableEditing();
    // The panel itself is made at its first use, as it would have been here.
    DetailsPanel.setMaker([this] { MakeWeldDetailsPanel(); });
}

void TMForm::MakeWeldDetailsPanel()
{
    auto *panel = new TPanelZgrzewu;
    DetailsPanel = panel;
    if (PanelZgrzewu) {
        // A place was left for the panel: fill it.
        panel->setObjectName(QStringLiteral("PanelZgrzewuPages"));
        QLayout *layout = PanelZgrzewu->layout();
        if (!layout) {
            layout = new QVBoxLayout(PanelZgrzewu);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(panel);
    } else {
        PanelZgrzewu = panel;
        QWidget *page = Grid->parentWidget();
        if (auto *box = qobject_cast<QBoxLayout *>(page ? page->layout() : nullptr))
            box->insertWidget(box->indexOf(StringGridFiltr) + 1, panel);
        else
            panel->setParent(page);
        PanelZgrzewu->hide(); // shown by the loaders once a table is there
    }
    // Both ranges stay hidden.
    for (const char *name : {"LDopuszczalnyPradZgrzewania", "LRezystancja"})
        if (auto *w = qobject_cast<QWidget *>(FindControl(panel, QLatin1String(name))))
            w->hide();
    // The language of the moment.
    ApplyControlTexts(panel, DetailsPanelTexts, UiLanguage);

    connect(panel, &TPanelZgrzewu::filtersChanged, this, [this] { ComboOperatorChange(); });
    connect(panel, &TPanelZgrzewu::timePeriodRequested, this, [this] { SBTimePeriodClick(); });
    connect(panel, &TPanelZgrzewu::weldFieldDoubleClicked, this, &TMForm::E1DblClick);
    connect(panel, &TPanelZgrzewu::weldFieldKeyPressed, this, &TMForm::E1KeyPress);
    connect(panel, &TPanelZgrzewu::weldFieldLeft, this, &TMForm::DisableEditWindow);
    connect(panel, &TPanelZgrzewu::weldFieldEdited, this, [this](int column, const QString &text) {
        // Written as it is typed, so that a save or a close from the
        // tool bar, which leaves the edit open, has it too.
        DataModified = true;
        WriteWeldField(column, text);
    });
    connect(panel, &TPanelZgrzewu::weldFieldInputRefused, this,
            [this] { showWarning(this, TxtRefusedCharacter.text(UiLanguage)); });
}

namespace {
constexpr int PositionTextColumn = 27;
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

    // The service panel's page that changes stored welds works on this one
    // (a panel made later gets it then).
    selectedServiceWeld_ = view.serviceWeldNumber;
    if (PanelSerwisowy.existing())
        PanelSerwisowy->setSelectedWeld(view.serviceWeldNumber);

    // The weld's position for the map (its text in column 27): no position text is accepted yet, so
    // the map shows none.
    if (PanelMap) {
        PanelMap->PanelTypGPSManual->hide();
        PanelMap->PanelZoom->hide();
    }
    if (IsValidGpsText(shown->cellsData().cell(PositionTextColumn, row).trimmed()) == 0) {
        WeldLatitude.clear();
        WeldLongitude.clear();
    }
    ShowWeldOnMap(WeldLatitude, WeldLongitude);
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
    // An open edit belongs to a row of the copy that is about to be made anew.
    CloseWeldFieldEdits();
    if (!DetailsPanel || (Grid->isHidden() && StringGridFiltr->isHidden()))
        return;
    const int selectedWeld = SelectedGridRow();
    const Filters::Criteria criteria = DetailsPanel->filterCriteria(DataKind);
    const bool filtered = Filters::applyFilter(Grid->cellsData(), criteria,
                                               StringGridFiltr->cellsData(), FilteredSourceRows);
    if (!filtered) {
        StringGridFiltr->refresh();
        FollowShownTable(selectedWeld);
        return;
    }
    WeldTable::writeHeaderRow(StringGridFiltr->cellsData(), DataKind, UiLanguage);
    StringGridFiltr->refresh();
    WeldTable::applyColumnWidths(ColumnMaxWidth, StringGridFiltr);
    // The tables change places only when the full one is shown: another run
    // over the copy repaints the copy and nothing around it.
    if (!Grid->isHidden())
        Grid->hide();
    if (StringGridFiltr->isHidden())
        StringGridFiltr->show();
    // The texts are put in again; those that stay the same change nothing on the screen.
    ApplyLanguageTexts();
    FollowShownTable(selectedWeld);
}

int TMForm::SelectedGridRow() const
{
    const StringGrid *shown = ShownGrid();
    if (!shown || SelectedRow < 1 || SelectedRow >= shown->rowCount())
        return 0;
    if (shown == Grid)
        return SelectedRow;
    const auto row = static_cast<size_t>(SelectedRow);
    return row < FilteredSourceRows.size() ? FilteredSourceRows[row] : 0;
}

void TMForm::FollowShownTable(int gridRow)
{
    StringGrid *shown = ShownGrid();
    if (!shown || shown->rowCount() < 2) {
        SelectedRow = 0;
        return;
    }
    int row = 1;
    if (gridRow > 0 && shown == Grid && gridRow < Grid->rowCount()) {
        row = gridRow;
    } else if (gridRow > 0 && shown == StringGridFiltr) {
        const auto end = FilteredSourceRows.begin()
                         + std::min<std::ptrdiff_t>(FilteredSourceRows.size(), shown->rowCount());
        const auto at = std::find(FilteredSourceRows.begin() + 1, end, gridRow);
        if (at != end)
            row = static_cast<int>(at - FilteredSourceRows.begin());
    }
    const int column = std::clamp(SelectedColumn, 0, shown->colCount() - 1);
    {
        // The details panel is filled once, below, also when the selected
        // cell keeps its place in a table that changed under it.
        const QSignalBlocker quiet(shown);
        shown->selectCell(column, row);
    }
    GridSelectCell(column, row);
    // A table without welds (a filter that let nothing pass) has nothing to edit.
    if (shown->cellsData().isRowEmpty(row))
        SelectedRow = 0;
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
    if (DetailsPanel)
        DetailsPanel->addToFilterLists(Grid->cellsData(), row, DataKind);
}

void TMForm::ResetFilters()
{
    if (!DetailsPanel)
        return;
    DetailsPanel->untickFilters();
    // A table loader has emptied the lists and filled them with its welds.
    if (Grid->isHidden())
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
        TableEditing::removeRows(Grid->cellsData(), rows);
        Grid->refresh();
    } else if (shown == StringGridFiltr) {
        Filters::removeRows(Grid->cellsData(), StringGridFiltr->cellsData(), FilteredSourceRows,
                            rows);
        Grid->refresh();
        StringGridFiltr->refresh();
    }
}

void TMForm::CreateColourMarks()
{
    // Black behind the full table, pale green behind the filtered copy; the
    // marks colour the text of every weld whose error code can be read.
    QPalette full = Grid->palette();
    full.setColor(QPalette::Base, ColourMarks::fullTableBackground());
    full.setColor(QPalette::Text, ColourMarks::fullTableText());
    Grid->setPalette(full);
    QPalette filtered = StringGridFiltr->palette();
    filtered.setColor(QPalette::Base, ColourMarks::filteredTableBackground());
    StringGridFiltr->setPalette(filtered);
    for (StringGrid *grid : {Grid, StringGridFiltr})
        grid->setStyleHook(ColourMarks::styleHook(grid, &DataKind));
}

void TMForm::CreateTableEditing()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MenuItem2 = PopupMenu1->addAction(MenuEdycjaTexts[9].text(UiLanguage));
    MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
    connect(MenuItem2, &QAction::triggered, this, &TMForm::MenuItem2Click);
    connect(Usuzaznaczonezgrzewy1, &QAction::triggered, this, &TMForm::Usuzaznaczonezgrzewy1Click);
    exchangeLock_.addCommand(MenuItem2);
    for (StringGrid *grid : {Grid, StringGridFiltr}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &at) {
            PopupMenu1->popup(grid->viewport()->mapToGlobal(at));
        });
    }
    // Grid itself has no double-click handler: its welds are edited from the edits.
    new DoubleClickWatcher(StringGridFiltr->viewport(), [this] { StringGridFiltrDblClick(); });
    new DoubleClickWatcher(Pulpit->viewport(), [this] { StringGridFiltrDblClick(); });
}

void TMForm::StringGridFiltrDblClick()
{
    DataModified = true;
    if (!ShownGrid() || !DetailsPanel)
        return;
    if (TableEditing::isEditableColumn(SelectedColumn))
        DetailsPanel->openWeldFieldEdit(SelectedColumn);
    else
        showInformation(this, TxtEditOnlyOperatorData.text(UiLanguage));
}

void TMForm::E1DblClick(int column)
{
    DataModified = true;
    if (!ShownGrid() || !DetailsPanel)
        return;
    SelectedColumn = column;
    DetailsPanel->openWeldFieldEdit(column);
}

void TMForm::E1KeyPress(int column, int key)
{
    DataModified = true;
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    DisableEditWindow(column);
    if (StringGrid *shown = ShownGrid())
        shown->setFocus(Qt::OtherFocusReason);
}

void TMForm::DisableEditWindow(int column)
{
    if (!DetailsPanel || !DetailsPanel->closeWeldFieldEdit(column))
        return;
    WriteWeldField(column, DetailsPanel->weldFieldEdit(column)->text());
    // The value typed may be new to the filter lists: it can be chosen at once.
    const StringGrid *shown = ShownGrid();
    if (shown && SelectedRow >= 1 && SelectedRow < shown->rowCount())
        DetailsPanel->addToFilterLists(shown->cellsData(), SelectedRow, DataKind);
}

void TMForm::WriteWeldField(int column, const QString &text)
{
    // The edit's own column: an edit writes nothing but its own field.
    StringGrid *shown = ShownGrid();
    if (!shown || !TableEditing::isEditableColumn(column) || SelectedRow < 1
        || SelectedRow >= shown->rowCount() || shown->cell(column, SelectedRow) == text)
        return;
    SetShownGridCell(column, SelectedRow, text);
}

void TMForm::CloseWeldFieldEdits()
{
    namespace Dat = WeldTable::Dat;
    for (int column : {int(Dat::Operator), int(Dat::Location), int(Dat::Reference)})
        DisableEditWindow(column);
}

void TMForm::MenuItem2Click()
{
    DeleteSelectedWelds();
}

void TMForm::Usuzaznaczonezgrzewy1Click()
{
    DeleteSelectedWelds();
}

void TMForm::DeleteSelectedWelds()
{
    if (exchangeLock_.active())
        return;
    DataModified = true;
    StringGrid *shown = ShownGrid();
    if (!shown || shown->rowCount() <= 2)
        return; // the last weld stays
    CloseWeldFieldEdits();
    const QList<int> selected = shown->selectedRows();
    std::vector<int> rows(selected.begin(), selected.end());
    if (rows.empty())
        rows.push_back(shown->selectedRow());
    rows = TableEditing::weldRows(std::move(rows), shown->rowCount());
    if (rows.empty())
        return;
    if (askQuestion(this, TxtRemoveSelectedWelds.text(UiLanguage), Prompt::Yes | Prompt::No)
        != Prompt::Yes)
        return;
    RemoveShownGridRows(rows);
    // The weld that took the place of the first one removed is selected, so
    // the details panel and the edits show a weld of the table.
    shown->selectCell(std::clamp(SelectedColumn, 0, shown->colCount() - 1),
                      std::min(rows.front(), shown->rowCount() - 1));
}

QString TMForm::LocationDisplayText(const QString &location)
{
    return Filters::LocationDisplayText(location);
}

std::optional<int> TMForm::ErrorTextToCode(const QString &text)
{
    return WeldDetails::ErrorTextToCode(text);
}
