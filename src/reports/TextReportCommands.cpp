// The main window's side of the text reports: the full and simplified report
// into Editor and its file, the 80-column export, and printing the text view.
// The reports themselves are built without widgets (TextReport,
// FixedWidthExport, TextPrintout); these handlers ask, write and show. A
// report goes into its file a piece of rows at a time; over a large table the
// progress window shows meanwhile and its cancel leaves no file.

#include "app/Mainform.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "platform/Prompts.h"
#include "records/StringGrid.h"
#include "reports/FixedWidthExport.h"
#include "reports/ReportProgressWindow.h"
#include "reports/TextPrintout.h"
#include "reports/TextReport.h"
#include "texts/Tekstyekranowe.h"
#include "util/SafeSave.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace {

const TextPair TxtTextReportFilter{u"Raporty w wersji tekstowej (*.txt)",
                                   u"Fusion report as text file (*.txt)"};
const TextPair TxtFileExistsReplace{u"Plik: '%1' już istnieje. Zastąpić ten plik?",
                                    u"File: '%1' already exists.Replace?"};
const TextPair TxtCannotSaveReport{u"Nie można zapisać pliku '%1': %2",
                                   u"Unable to save the file '%1': %2"};
const TextPair TxtNoHtmlForThisData{
    u"Tego typu danych nie można zapisac w pliku HTML (*.htm). Zapisz jako plik tekstowy (*.txt) !",
    u"This type of data cannot be saved as an HTML (*.htm) file. Save it as a text file (*.txt) !"};
const TextPair TxtExportOpenError{u"Błąd otwierania pliku do zapisu!",
                                  u"Unable to save the file.File open error!"};
const char16_t TxtNoDataToPrint[] = u"Brak danych do wydrukowania!";
const TextPair TxtCannotStartPrinting{u"Nie można rozpocząć wydruku.",
                                      u"Unable to start printing."};
const TextPair TxtWritingReport{u"Zapisywanie raportu...", u"Writing the report..."};
const TextPair TxtReportCancelled{u"Zapis raportu przerwano. Plik '%1' nie został zapisany.",
                                  u"The report was cancelled. The file '%1' was not written."};
const TextPair TxtPageTooSmall{u"Strona wydruku jest za mała, aby zmieścić choć jeden wiersz.",
                               u"The printed page is too small to hold a single line."};

// The program's own temporary file of the export, the only file written
// over without a question.
const QString ExportTemporaryFile = QStringLiteral("~tmp.html");

QString questionText(const TextPair &text, int language, const QString &name)
{
    return text.text(language).arg(name);
}

// The lines of a text control; none when it holds no text.
QStringList textLines(const QTextEdit *edit)
{
    const QString text = edit->toPlainText();
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

// Rows written between two looks at the windows: a piece takes a few
// milliseconds.
constexpr int RowsPerPiece = 1000;
// From this many rows on a report is written with the progress window up.
constexpr int ProgressFromRows = 20000;

// Writes `report` into `fileName`. Over a large table the progress window
// shows the rows done, the windows repaint and its cancel stops the write.
ReportFileResult writeReport(TMForm &form, const QString &fileName, ChunkedReport &report)
{
    if (report.endRow() - 1 < ProgressFromRows || !ReportProgressWindow::available())
        return writeReportFile(fileName, report, RowsPerPiece);
    ReportProgressWindow progress(form.ProgressBar, TxtWritingReport);
    return writeReportFile(
        fileName, report, RowsPerPiece,
        [&progress](int done, int total) { return progress.goOn(done, total); },
        [&progress] { progress.meanwhile(); });
}

// The report of `builder` to `out`, RowsPerPiece rows at a time, `pieceDone`
// asked after each piece; false (the report's end not written) when it
// said stop.
bool writeInPieces(TextReport::Builder &builder, int layout, const TextReport::LineSink &out,
                   const std::function<bool(int done, int total)> &pieceDone)
{
    builder.begin(layout, out);
    for (int from = 1; from < builder.endRow(); from += RowsPerPiece) {
        const int to = std::min(from + RowsPerPiece, builder.endRow());
        builder.addRows(from, to, out);
        if (!pieceDone(to - 1, builder.endRow() - 1))
            return false;
    }
    builder.end(out);
    return true;
}

bool isOwnTemporaryFile(const QString &fileName)
{
    const QString own = QDir(Paths::workingFolder()).absoluteFilePath(ExportTemporaryFile);
    return QFileInfo(fileName).absoluteFilePath() == QFileInfo(own).absoluteFilePath();
}

} // namespace

void TMForm::ConnectTextReportCommands()
{
    // While a transfer fills the table or a report comes in, what is shown is
    // a part: it is neither exported nor printed as if it were whole.
    connect(Eksportujdoplikutekstowegojakoraportpeny1, &QAction::triggered, this,
            unlessExchanging(&TMForm::Eksportujdoplikutekstowegojakoraportpeny1Click));
    connect(Eksportujdoplikutekstowegojakoraportuproszczony1, &QAction::triggered, this,
            unlessExchanging(&TMForm::Eksportujdoplikutekstowegojakoraportuproszczony1Click));
    connect(Drukuj1, &QAction::triggered, this, unlessExchanging(&TMForm::Drukuj1Click));
    connect(Ustawieniadrukarki1, &QAction::triggered, this, &TMForm::Ustawieniadrukarki1Click);
    connect(PrintDialog, &QToolButton::clicked, this, &TMForm::Ustawieniadrukarki1Click);
}

void TMForm::BuildTextReport(int layout)
{
    Editor->clear();
    const StringGrid *shown = ShownGrid();
    if (!shown)
        return;
    Editor->setAcceptRichText(false);
    TextReport::Builder builder({&shown->cellsData(), DataKind, UiLanguage, WelderConfigRegister,
                                 IdentificationForFiles()});
    // The lines go into the editor's document a piece of rows at a time, in
    // one edit without undo steps: the report is never held whole beside it.
    QTextDocument *document = Editor->document();
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    QString piece;
    bool first = true;
    const TextReport::LineSink out = [&piece, &first](const QString &line) {
        if (!first)
            piece += QLatin1Char('\n');
        first = false;
        piece += line;
    };
    const auto flush = [&cursor, &piece] {
        cursor.insertText(piece);
        piece.clear();
    };
    writeInPieces(builder, layout, out, [&flush](int, int) {
        flush();
        return true;
    });
    flush();
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
}

std::optional<QStringList>
TMForm::TextReportLines(int layout, const std::function<bool(int done, int total)> &goOn)
{
    const StringGrid *shown = ShownGrid();
    if (!shown)
        return QStringList();
    TextReport::Builder builder({&shown->cellsData(), DataKind, UiLanguage, WelderConfigRegister,
                                 IdentificationForFiles()});
    QStringList lines;
    if (!writeInPieces(
            builder, layout, [&lines](const QString &line) { lines.append(line); },
            [&goOn](int done, int total) { return !goOn || goOn(done, total); }))
        return std::nullopt;
    return lines;
}

void TMForm::SaveTextReport(int layout)
{
    if (!ShownGrid())
        return;
    QString name = prompts().chooseSaveFile(this, QString(), SaveDialog1.FileName,
                                            TxtTextReportFilter.text(UiLanguage));
    if (name.isEmpty())
        return;
    // The dialog's default extension.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1String(".txt");
    SaveDialog1.FileName = name;
    if (QFileInfo::exists(name)
        && askQuestion(this, questionText(TxtFileExistsReplace, UiLanguage, name),
                       Prompt::Yes | Prompt::No)
               != Prompt::Yes)
        return;

    // The report goes straight into the file, built from a copy of the shown
    // table's rows that nothing changes meanwhile (the copy shares the cells).
    const GridData rows = ShownGrid()->cellsData();
    TextReport::FileWriter report(
        {&rows, DataKind, UiLanguage, WelderConfigRegister, IdentificationForFiles()}, layout);
    const ReportFileResult written = writeReport(*this, name, report);
    if (written.cancelled) {
        showInformation(this, TxtReportCancelled.text(UiLanguage).arg(name));
        return;
    }
    if (!written.ok()) {
        showError(this, TxtCannotSaveReport.text(UiLanguage).arg(name, written.saved.reason));
        return;
    }
    // The report holds only the welds shown, as text: welds in no file are
    // offered for saving before the report takes their place.
    if (askQuestion(this, TxtReportSavedOpenIt.text(UiLanguage), Prompt::Yes | Prompt::No)
            == Prompt::Yes
        && OfferToSaveBeforeReplacing())
        LoadReportFile(name);
}

void TMForm::SuggestReportFileName(int layout)
{
    SaveDialog1.FileName = TextReport::suggestedFileName(LoadedFileName, WelderModel, WelderSerial);
    SaveTextReport(layout);
}

int TMForm::ExportTextReport(const QString &fileName)
{
    const bool textView = !Pulpit->isHidden();
    // Only the weld table on screen may go into an .htm file: neither the
    // text view's lines nor a table behind another view.
    if (FixedWidthExport::isHtmlRequest(fileName) && Grid->isHidden()) {
        prompts().ask(this, Prompt::Kind::Warning, TxtNoHtmlForThisData.text(UiLanguage),
                      Prompt::Ok);
        return 1;
    }
    const QString target = FixedWidthExport::targetFileName(fileName);
    if (!isOwnTemporaryFile(target) && QFileInfo::exists(target)
        && askQuestion(this, questionText(TxtFileExistsReplace, UiLanguage, target),
                       Prompt::Yes | Prompt::No)
               != Prompt::Yes)
        return 1;
    if (ReportLanguage != FixedWidthExport::Polish && ReportLanguage != FixedWidthExport::English)
        ReportLanguage = UiLanguage == 1 ? FixedWidthExport::English : FixedWidthExport::Polish;

    if (textView) {
        // The text view holds a few megabytes at most: written at once.
        if (!SaveFileSafely(target, FixedWidthExport::textViewBytes(textLines(Pulpit))).ok()) {
            showError(this, TxtExportOpenError.text(UiLanguage));
            return 1;
        }
        return 0;
    }
    // Built from a copy of Grid's rows that nothing changes meanwhile.
    const GridData rows = Grid->cellsData();
    FixedWidthExport::TableReport table;
    table.grid = &rows;
    table.dataKind = DataKind;
    table.templateSet = ReportLanguage;
    table.identification = IdentificationForFiles();
    table.headerText1 = ExportHeaderText1;
    table.headerText2 = ExportHeaderText2;
    FixedWidthExport::TableReportWriter report(table);
    const ReportFileResult written = writeReport(*this, target, report);
    if (written.cancelled) {
        showInformation(this, TxtReportCancelled.text(UiLanguage).arg(target));
        return 1;
    }
    if (!written.ok()) {
        showError(this, TxtExportOpenError.text(UiLanguage));
        return 1;
    }
    return 0;
}

void TMForm::Eksportujdoplikutekstowegojakoraportpeny1Click()
{
    if (ShownGrid())
        SuggestReportFileName(TextReport::Full);
}

void TMForm::Eksportujdoplikutekstowegojakoraportuproszczony1Click()
{
    if (ShownGrid())
        SuggestReportFileName(TextReport::Simplified);
}

void TMForm::Drukuj1Click()
{
    const QStringList lines = textLines(Pulpit);
    if (lines.isEmpty()) {
        showError(this, QString::fromUtf16(TxtNoDataToPrint));
        return;
    }
    Printer &p = printer();
    if (!p.execPrintDialog(this))
        return;
    const int language = UiLanguage;
    p.setTitle(TextPrintout::jobTitle(language));
    if (!p.beginDoc()) {
        showError(this, TxtCannotStartPrinting.text(language));
        return;
    }
    p.setFontHeight(TextPrintout::fontHeightFor(p.pageHeight()));
    p.setFontName(TextPrintout::FontName);
    // The font also fits the longest line between the margin and the page's
    // right edge, so no column is cut off.
    const QString longest = TextPrintout::longestLine(lines);
    int height = TextPrintout::fontHeightFor(p.pageHeight());
    const auto widthAt = [&p, &longest, &height](int h) {
        if (h != height)
            p.setFontHeight(height = h);
        return p.textWidth(longest);
    };
    const int fitted =
        TextPrintout::fittingFontHeight(height, TextPrintout::smallestFontHeightFor(p.pageHeight()),
                                        p.pageWidth() - TextPrintout::LeftMargin, widthAt);
    if (fitted != height)
        p.setFontHeight(height = fitted);
    const auto steps =
        TextPrintout::layout(lines, p.pageWidth(), p.pageHeight(), p.fontHeight(), language);
    if (!steps) {
        p.abortDoc();
        showError(this, TxtPageTooSmall.text(language));
        return;
    }
    for (const TextPrintout::Step &s : *steps) {
        if (s.kind == TextPrintout::Step::NewPage)
            p.newPage();
        else
            p.textOut(s.x, s.y, s.text);
    }
    p.endDoc();
}

void TMForm::Ustawieniadrukarki1Click()
{
    printer().execSetupDialog(this);
}
