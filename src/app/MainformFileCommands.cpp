// The File menu's commands: Open, Save as and Clear screen, and the text view
// loader of LoadReportFile. The file formats themselves live below the UI
// (records/ReportFile.h, records/TableFile.h, platform/RichText.h); these
// handlers ask, choose the file and show the result.

#include "app/Mainform.h"

#include "link/LinkSession.h"
#include "online/UpdateManifest.h"
#include "platform/Prompts.h"
#include "platform/RichText.h"
#include "records/RecordFileResult.h"
#include "records/StringGrid.h"
#include "records/WeldTable.h"
#include "reports/WaitInfoWindow.h"
#include "texts/ControlTexts.h"
#include "util/Cp1250.h"
#include "util/EventLog.h"
#include "util/SafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

// Filters in the form "description|patterns|description|patterns".
const char16_t FilterDat[] = u"Raporty zaszyfrowane|*.dat";
const char16_t FilterXls[] = u"Zgrzewy w tabeli|*.xls";
const TextPair FilterTextView{u"Raporty w wersji tekstowej|*.txt",
                              u"Fusion report as text file|*.txt"};
const TextPair FilterExport{
    u"Raporty w wersji HTML|*.htm;*.html|Raporty w wersji tekstowej|*.txt",
    u"Fusion report as HTML file|*.htm;*.html|Fusion report as text file|*.txt"};

const char16_t TxtXlsOnlyAsXls[] =
    u"Plik tabeli zgrzewów w formacie XLS możesz zapisać tylko w formacie XLS!";
const char16_t TxtDatOnlyAsDat[] = u"Plik w formacie DAT możesz zapisać tylko w formacie DAT!";
const TextPair TxtSaveDataToFile{u"Zapisać dane do pliku?", u"Save data to the file?"};

constexpr int ClearScreenDrainBoundMs = 600;

// The filter as the file dialog takes it: "description (patterns);;...".
QString dialogFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns);
    }
    return entries.join(QStringLiteral(";;"));
}

// The extension of a name: from its last ".", "\", "/" or ":" when that
// character is "."; empty otherwise.
QString extensionOf(const QString &fileName)
{
    qsizetype at = fileName.size() - 1;
    while (at >= 0 && !QStringView(u".\\/:").contains(fileName[at]))
        --at;
    return at >= 0 && fileName[at] == QLatin1Char('.') ? fileName.mid(at) : QString();
}

// A name typed without an extension gets the first one of the dialog's filter.
QString withFilterExtension(const QString &fileName, const QString &filter)
{
    if (!extensionOf(fileName).isEmpty())
        return fileName;
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return fileName;
    const QString pattern = parts[1].section(QLatin1Char(';'), 0, 0);
    return pattern.startsWith(QLatin1String("*.")) ? fileName + pattern.mid(1) : fileName;
}

// The name the save dialog proposes for what is saved, from the name last
// used: a text gets a text file's name (".txt" added, so a weld file's name is
// never offered for a text), a table the extension of its kind.
QString proposedSaveName(const QString &last, bool text, const QString &tableExtension)
{
    if (last.isEmpty())
        return last;
    const QString extension = extensionOf(last).toLower();
    if (text)
        return extension == QLatin1String(".txt") || extension == QLatin1String(".rtf")
                   ? last
                   : last + QLatin1String(".txt");
    if (extension == tableExtension)
        return last;
    return last.left(last.size() - extension.size()) + tableExtension;
}

QString folderOf(const QString &fileName)
{
    return fileName.isEmpty() ? QString() : QFileInfo(fileName).absolutePath();
}

bool fitsCodePage(const QString &text)
{
    for (const QChar c : text)
        if (c != QLatin1Char('?') && Cp1250::encodeChar(c) == '?')
            return false;
    return true;
}

// The text view as a plain text file: lines ended by CR LF, in the
// Windows-1250 code page; a text with characters beyond it goes out as UTF-8
// (with its byte order mark) rather than lose them.
QByteArray plainTextBytes(const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    lines += QLatin1String("\r\n");
    if (fitsCodePage(lines))
        return Cp1250::encode(lines);
    return QByteArray("\xEF\xBB\xBF") + lines.toUtf8();
}

// The text of a text report file: rich text, UTF-8 (the program's own text
// reports) or the Windows-1250 code page.
QString textOfFile(const QByteArray &bytes)
{
    QString text;
    if (RichText::isRichText(bytes))
        return RichText::read(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8(bytes);
        if (utf8.hasError())
            text = Cp1250::decode(bytes);
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

void closeWaitWindow()
{
    if (FormLoading)
        FormLoading->close();
}

} // namespace

// ---- File > Open ----

bool TMForm::OfferToSaveBeforeReplacing()
{
    if (!HoldsUnsavedData())
        return true;
    const Prompt::Button answer = askQuestion(this, SaveQuestionText(uiText(TxtSaveChanges)),
                                              Prompt::Yes | Prompt::No | Prompt::Cancel);
    if (answer == Prompt::Cancel)
        return false;
    // A cancelled or failed save keeps what the window holds; a filtered
    // table is written whole, since all of it is replaced.
    return answer != Prompt::Yes || Zapiszjako1Click(SaveScope::WholeTable);
}

void TMForm::Otwrz1Click()
{
    const QString filter = TxtOpenFileFilter.text(UiLanguage);
    if (!OfferToSaveBeforeReplacing())
        return;
    const QString folder =
        OpenDialog1.InitialDir.isEmpty() ? folderOf(OpenDialog1.FileName) : OpenDialog1.InitialDir;
    const QString fileName =
        prompts().chooseOpenFile(this, QString(), folder, dialogFilter(filter));
    if (fileName.isEmpty()) {
        ApplyLanguageTexts();
        return;
    }
    OpenDialog1.FileName = fileName;
    // The maker's own builds make the update bundle instead of loading.
    if (IsBundleMakerRequest(fileName)) {
        MakeZipBundleAndManifest();
        return;
    }
    // A file the loader refuses leaves the screen and the filters as they were.
    if (LoadReportFile(fileName)) {
        if (RecordFileKindOf(fileName) != RecordFileKind::Text && !Pulpit->isHidden()) {
            Pulpit->hide();
            ToolBarEdycjaPlikuTekstowego->hide();
            Pulpit->clear();
        }
        ResetFilters();
    }
    ComboOperatorChange();
    ApplyLanguageTexts();
}

bool TMForm::LoadTextReportFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        showError(this, uiText(TxtCannotOpenFile));
        closeWaitWindow();
        return false;
    }
    if (file.size() > TextViewMaxBytes) {
        closeWaitWindow();
        const auto megabytes = [](qint64 bytes) {
            return QLocale::c().toString(double(bytes) / (1024 * 1024), 'f', 1);
        };
        showError(
            this,
            uiText(TxtTextFileTooLarge).arg(megabytes(file.size()), megabytes(TextViewMaxBytes)));
        return false;
    }
    formLoading(this).ShowText(uiText(TxtOpeningFile));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        closeWaitWindow();
        showError(this, uiText(TxtCannotOpenFile));
        return false;
    }
    const QString text = textOfFile(bytes);
    Grid->hide();
    StringGridFiltr->hide();
    PanelZgrzewu->hide();
    ToolBarEdycjaPlikuTekstowego->show();
    Pulpit->show();
    ButtonZapiszPlik->setEnabled(true);
    Pulpit->setPlainText(text);
    setWindowTitle(WindowTitleText() + fileName);
    LoadedFileName = fileName;
    DataModified = false;
    DataKind = WeldTable::KindTxt;
    ApplyLanguageTexts();
    closeWaitWindow();
    return true;
}

// ---- Save as ----

bool TMForm::Zapiszjako1Click(SaveScope scope)
{
    const int lang = UiLanguage;
    StringGrid *grid = ShownGrid();
    const bool textView = !grid && !Pulpit->isHidden();

    if (!grid && !textView) {
        // Nothing is shown: the weld table goes out as the 80-column report.
        const QString filter = FilterExport.text(lang);
        SaveDialogFilter = filter;
        const QString fileName =
            prompts().chooseSaveFile(this, QString(), SaveDialog1.FileName, dialogFilter(filter));
        if (fileName.isEmpty())
            return false;
        SaveDialog1.FileName = fileName;
        if (ExportTextReport(fileName) != 0)
            return false;
        LogPartialTableSaved(fileName);
        setWindowTitle(WindowTitleText() + fileName);
        DataModified = false;
        return true;
    }

    QString filter;
    if (grid)
        filter = QString::fromUtf16(DataKind == WeldTable::KindDat ? FilterDat : FilterXls);
    else
        filter = FilterTextView.text(lang);
    SaveDialogFilter = filter;
    const QString proposed = proposedSaveName(
        SaveDialog1.FileName, textView,
        DataKind == WeldTable::KindXls ? QStringLiteral(".xls") : QStringLiteral(".dat"));
    QString fileName = prompts().chooseSaveFile(this, QString(), proposed, dialogFilter(filter));
    if (fileName.isEmpty())
        return false;
    fileName = withFilterExtension(fileName, filter);
    SaveDialog1.FileName = fileName;

    if (grid) {
        const QString extension = extensionOf(fileName).toLower();
        if (DataKind == WeldTable::KindXls && extension != QLatin1String(".xls")) {
            showError(this, QString::fromUtf16(TxtXlsOnlyAsXls));
            return false;
        }
        if (DataKind != WeldTable::KindXls && extension != QLatin1String(".dat")) {
            showError(this, QString::fromUtf16(TxtDatOnlyAsDat));
            return false;
        }
    }
    if (QFileInfo::exists(fileName)) {
        const QString question =
            lang == 1 ? QStringLiteral("File: '%1' already exists.Replace?")
                            .arg(QFileInfo(fileName).fileName())
                      : QStringLiteral("Plik: '%1' już istnieje. Zastąpić ten plik?").arg(fileName);
        if (askQuestion(this, question, Prompt::Yes | Prompt::No) != Prompt::Yes)
            return false;
    }
    if (grid)
        return SaveTableFile(fileName, scope); // shows its failures, clears DataModified

    const QString text = Pulpit->toPlainText();
    const QByteArray bytes = fileName.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive)
                                 ? RichText::write(text)
                                 : plainTextBytes(text);
    const SafeSaveResult saved = SaveFileSafely(fileName, bytes);
    if (!saved.ok()) {
        showError(this, QString::fromUtf16(saved.failure == SafeSaveResult::Failure::CannotCreate
                                               ? TxtCannotCreateFile
                                               : TxtWriteFailed));
        LogEvent(QStringLiteral("Save %1: %2").arg(fileName, saved.reason));
        return false;
    }
    // The title names what is on screen: now this file.
    setWindowTitle(WindowTitleText() + fileName);
    Pulpit->document()->setModified(false);
    DataModified = false;
    return true;
}

// ---- Clear screen ----

void TMForm::Wyczyekran1Click()
{
    // Its drain would take the lines the welder sends for the service panel.
    if (WelderPortIsOpen && WelderPortIsOpen() && PanelKeepsWelderSending())
        return;
    // Right after a save nothing is lost by clearing: no question then.
    const bool textLines = !Pulpit->isHidden() && !Pulpit->document()->isEmpty();
    if ((textLines || !Grid->isHidden() || !StringGridFiltr->isHidden()) && HoldsUnsavedData()) {
        const Prompt::Button answer = askQuestion(this, SaveQuestionText(uiText(TxtSaveDataToFile)),
                                                  Prompt::Yes | Prompt::No | Prompt::Cancel);
        if (answer == Prompt::Cancel)
            return;
        if (answer == Prompt::Yes) {
            const QString filter = SaveDialogFilter.isEmpty()
                                       ? QStringLiteral("Raport w wersji tekstowej|*.txt")
                                       : SaveDialogFilter;
            // The export is a text: a weld file's name is never offered for it.
            const QString proposed = proposedSaveName(SaveDialog1.FileName, true, QString());
            const QString fileName =
                prompts().chooseSaveFile(this, QString(), proposed, dialogFilter(filter));
            if (fileName.isEmpty())
                return;
            SaveDialog1.FileName = fileName;
            if (ExportTextReport(fileName) == 1)
                return;
            LogPartialTableSaved(fileName);
        }
    }

    PrintDialog->hide();
    setWindowTitle(WindowTitleText());
    Grid->hide();
    StringGridFiltr->hide();
    PanelZgrzewu->hide();
    Pulpit->clear();
    Pulpit->hide();
    ToolBarEdycjaPlikuTekstowego->hide();
    ButtonZapiszPlik->setEnabled(false);
    setStatusText(2, QString());
    ApplyLanguageTexts();

    if (WelderPortIsOpen && WelderPortIsOpen()) {
        LinkSession session = WelderSession();
        session.drain(LinkSession::ReplyLineBufferSize, ClearScreenDrainBoundMs);
    }
}
