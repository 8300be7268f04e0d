// The main window's side of the report file (.dat) and table file (.xls):
// loading a file into the weld table and saving the shown table.

#include "app/Mainform.h"
#include "platform/Prompts.h"
#include "records/ColumnWidths.h"
#include "records/PanelZgrzewu.h"
#include "records/ReportFile.h"
#include "records/StringGrid.h"
#include "records/TableFile.h"
#include "records/WeldTable.h"
#include "records/WelderIdentification.h"
#include "reports/WaitInfoWindow.h"
#include "texts/ControlTexts.h"
#include "util/EventLog.h"

#include <QAction>
#include <QCoreApplication>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <exception>

namespace {

// Messages of the file loaders and of saving a table.
const TextPair TxtNotAReportFile{u"To nie jest plik raportów zgrzewania!",
                                 u"This is not a fusion report file!"};
const char16_t TxtSomeError[] = u"Jakiś błąd!";
const TextPair TxtRecordTooLong{
    u"Zgrzew w wierszu %1 jest za długi, aby go zapisać (ponad %2 bajtów). Plik nie został "
    u"zapisany!",
    u"The weld in row %1 is too long to be saved (over %2 bytes). The file was not saved!"};
const TextPair TxtIdentificationTooLong{
    u"Identyfikacja zgrzewarki jest za długa. Plik nie został zapisany!",
    u"The welder identification is too long. The file was not saved!"};

const char *const IdentificationFail = "ParseWelderIdentification: fail!";

void closeWaitWindow()
{
    if (FormLoading)
        FormLoading->close();
}

// Puts the weld rows that a reader gave into Grid, under the header row the
// table reset wrote (the first `fileHeaderColumns` header cells come from the
// file), measures columns 0..16 from `firstMeasuredRow` on and puts the values
// of the welds into the filter lists, in one batch.
void fillGrid(TMForm &form, GridData &&rows, int welds, int fileHeaderColumns, int firstMeasuredRow)
{
    GridData &cells = form.Grid->cellsData();
    for (int c = fileHeaderColumns; c < WeldTable::ColumnCount; ++c)
        rows.setCell(c, 0, cells.cell(c, 0));
    cells = std::move(rows);
    form.Grid->refresh();
    WeldTable::ColumnWidthTracker tracker(form.Grid->font(), form.ColumnMaxWidth);
    auto measure = [&] {
        for (int r = firstMeasuredRow; r < cells.rowCount(); ++r)
            tracker.trackRow(cells, r);
    };
    // The filter lists fill while the columns are measured.
    if (form.DetailsPanel)
        form.DetailsPanel->addToFilterLists(cells, 1, welds, form.DataKind, measure);
    else
        measure();
    form.ApplyColumnMaxWidths();
}

// Whether the filtered copy holds every weld of Grid (a filter that passed
// them all): a save of the copy then leaves nothing of the table unsaved.
bool filteredCopyHoldsEveryWeld(const TMForm &form)
{
    const GridData &table = form.Grid->cellsData();
    int welds = 0;
    for (int r = 1; r < table.rowCount(); ++r)
        welds += table.isRowEmpty(r) ? 0 : 1;
    const std::vector<int> &sources = form.FilteredSourceRows;
    const auto copyRows =
        std::min<size_t>(sources.size(), size_t(form.StringGridFiltr->rowCount()));
    int copied = 0;
    for (size_t r = 1; r < copyRows; ++r)
        copied += sources[r] > 0 && !table.isRowEmpty(sources[r]) ? 1 : 0;
    return copied >= welds;
}

} // namespace

void TMForm::ShowWelderIdentification(const QString &text)
{
    WelderIdentification = text;
    setStatusText(1, text);
}

QString TMForm::IdentificationForFiles() const
{
    return WelderIdentification.isEmpty() ? statusText(1) : WelderIdentification;
}

void TMForm::TakeWelderIdentification(const QString &text)
{
    if (ParseWelderIdentification(text, WelderModel, WelderSerial) == 0)
        ShowWelderIdentification(WelderModel + QLatin1Char(' ') + WelderSerial);
    else
        LogEvent(QString::fromLatin1(IdentificationFail));
}

bool TMForm::LoadReportFile(const QString &fileName)
{
    switch (RecordFileKindOf(fileName)) {
    case RecordFileKind::Dat:
        return LoadDatReportFile(fileName);
    case RecordFileKind::Xls:
        return LoadXlsTableFile(fileName);
    case RecordFileKind::PreparedProtocol:
        return LoadPreparedProtocolFile(fileName);
    case RecordFileKind::Text:
        // Text reports: LoadOtherReportFile, when the file commands provide it.
        return LoadOtherReportFile && LoadOtherReportFile(fileName);
    case RecordFileKind::Unknown:
        break;
    }
    showError(this, uiText(TxtUnknownFileFormat));
    closeWaitWindow();
    return false;
}

bool TMForm::LoadDatReportFile(const QString &fileName)
{
    if (DetailsPanel)
        DetailsPanel->setMeasurementTabVisible(true);
    Editor->clear();
    pendingEditorCopy_ = ReportFilePlainCopy();
    ReportFileReader reader;
    const RecordFileError opened = reader.open(fileName);
    if (opened == RecordFileError::CannotOpen) {
        showError(this, uiText(TxtCannotOpenFile));
        return false;
    }
    if (opened == RecordFileError::NotAReportFile) {
        showError(this, uiText(TxtNotAReportFile));
        return false;
    }

    // The signature is right: the wait window shows while the rest is read,
    // and goes however the load ends.
    formLoading(this).ShowText(uiText(TxtOpeningFile));
    struct WaitWindowCloser {
        ~WaitWindowCloser() { closeWaitWindow(); }
    } waitWindowCloser;

    ReportFileContents file = reader.read(PlainCopy::OnDemand);
    const bool damaged = file.error != RecordFileError::None;
    if (damaged && file.recordCount == 0) {
        // Nothing of the file can be shown: the table stays as it was.
        closeWaitWindow();
        showError(this, uiText(TxtFileCorrupted));
        return false;
    }

    Pulpit->hide();
    ToolBarEdycjaPlikuTekstowego->hide();
    ResetWeldTable(WeldTable::KindDat);
    ButtonZapiszPlik->setEnabled(true);
    ApplyLanguageTexts();
    TakeWelderIdentification(file.cleanedIdentification);
    // Editor gets its copy of the file when something reads it.
    connect(Editor, &QTextEdit::textChanged, this, &TMForm::DropPendingEditorCopy,
            Qt::UniqueConnection);
    pendingEditorCopy_ = std::move(file.plainCopySource);

    fillGrid(*this, std::move(file.grid), file.recordCount, 0, 1);
    pendingEditorCopy_.shareRowsWith(Grid->cellsData());

    PanelZgrzewu->show();
    QCoreApplication::processEvents();
    setWindowTitle(WindowTitleText() + fileName);
    ButtonZapiszPlik->setEnabled(true);
    LoadedFileName = fileName;
    SelectedColumn = 0;
    SelectedRow = 1;
    GridSelectCell(0, 1);
    DataModified = false;
    closeWaitWindow();
    if (damaged) // the complete welds are shown; the rest of the file is lost
        showError(this, uiText(TxtFileCorrupted));
    return true;
}

QTextEdit *TMForm::EditorWithFileCopy()
{
    if (!pendingEditorCopy_.isNull()) {
        QString text = pendingEditorCopy_.text();
        pendingEditorCopy_ = ReportFilePlainCopy();
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        fillingEditor_ = true;
        Editor->setPlainText(text);
        fillingEditor_ = false;
    }
    return Editor;
}

void TMForm::DropPendingEditorCopy()
{
    if (!fillingEditor_)
        pendingEditorCopy_ = ReportFilePlainCopy();
}

bool TMForm::LoadXlsTableFile(const QString &fileName)
{
    MainPageControl->setCurrentWidget(TabSheet1);
    if (DetailsPanel)
        DetailsPanel->setMeasurementTabVisible(false);
    TableFileContents file = ReadTableFile(fileName);
    if (file.error == RecordFileError::CannotOpen) {
        showError(this, uiText(TxtCannotOpenFile));
        return false;
    }
    const bool damaged = file.error != RecordFileError::None;
    if (damaged && file.weldCount == 0) {
        // Nothing of the file can be shown: the table stays as it was.
        showError(this, uiText(TxtFileCorrupted));
        return false;
    }
    Pulpit->hide();
    ResetWeldTable(WeldTable::KindXls);
    PanelZgrzewu->show();
    ButtonZapiszPlik->setEnabled(true);
    ApplyLanguageTexts();
    if (file.hasIdentification)
        TakeWelderIdentification(file.identification);

    fillGrid(*this, std::move(file.grid), file.weldCount, file.headerFieldCount, 0);

    try {
        setWindowTitle(WindowTitleText() + fileName);
        ButtonZapiszPlik->setEnabled(true);
        LoadedFileName = fileName;
        for (QAction *textOnly : {Kopiuj1, Wklej1, Znajd1, Zastp1})
            if (textOnly)
                textOnly->setEnabled(false);
        for (QAction *tableItem : {SelectAll1, Cut1, Usuzaznaczonezgrzewy1})
            if (tableItem)
                tableItem->setEnabled(true);
    } catch (const std::exception &e) {
        showError(this, QString::fromUtf16(TxtSomeError));
        LogEvent(QString::fromLocal8Bit(e.what()));
    }
    // The details panel shows the first weld of the new table, as after a .dat.
    SelectedColumn = 0;
    SelectedRow = 1;
    GridSelectCell(0, 1);
    DataModified = false;
    if (damaged) // the welds before the damage are shown; the rest of the file is lost
        showError(this, uiText(TxtFileCorrupted));
    return true;
}

bool TMForm::SaveTableFile(const QString &fileName, SaveScope scope)
{
    const StringGrid *shown = ShownGrid();
    if (!shown)
        return false;
    const StringGrid *written = scope == SaveScope::WholeTable ? Grid : shown;
    const bool xls = fileName.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive);
    const RecordFileWriteResult result =
        xls ? WriteTableFile(fileName, written->cellsData(), IdentificationForFiles())
            : WriteReportFile(fileName, written->cellsData(), IdentificationForFiles());
    switch (result.error) {
    case RecordFileError::None:
        setWindowTitle(WindowTitleText() + fileName);
        LogPartialTableSaved(fileName);
        // Welds the filter left out are still in no file.
        if (written == Grid || filteredCopyHoldsEveryWeld(*this))
            DataModified = false;
        return true;
    case RecordFileError::RecordTooLong:
        showError(this, result.row == 0 ? uiText(TxtIdentificationTooLong)
                                        : uiText(TxtRecordTooLong)
                                              .arg(result.row)
                                              .arg(xls ? TableFileMaxLine : ReportFileMaxBlock));
        break;
    case RecordFileError::CannotCreate:
        showError(this, QString::fromUtf16(TxtCannotCreateFile));
        break;
    default:
        showError(this, QString::fromUtf16(TxtWriteFailed));
        break;
    }
    if (!result.detail.isEmpty())
        LogEvent(QStringLiteral("Save %1: %2").arg(fileName, result.detail));
    return false;
}

namespace {

// A note as one line of the event log.
QString logLine(QString note)
{
    return note.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

void TMForm::NotePartialTable(const QString &note)
{
    partialTableNote_ = note;
    LogEvent(logLine(note));
}

QString TMForm::SaveQuestionText(const QString &question) const
{
    // The note is the table's: a text view on screen is another document.
    if (partialTableNote_.isEmpty() || !Pulpit->isHidden() || !DataModified)
        return question;
    return partialTableNote_ + QStringLiteral("\n\n") + question;
}

void TMForm::LogPartialTableSaved(const QString &fileName) const
{
    if (!partialTableNote_.isEmpty() && Pulpit->isHidden())
        LogEvent(QStringLiteral("Saved %1, a partial table: %2")
                     .arg(fileName, logLine(partialTableNote_)));
}
