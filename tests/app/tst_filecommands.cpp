// The File menu's commands (Open, Save as, Clear screen) through the main
// window's handlers, against real files in a temporary folder, with the
// questions and file dialogs answered by scripted prompts.

#include "BuildSettings.h"
#include "Fixtures.h"
#include "WelderBench.h"
#include "link/CommandFrame.h"
#include "link/LinkSession.h"
#include "platform/RichText.h"
#include "records/ReportFile.h"
#include "records/StringGrid.h"
#include "records/TableFile.h"
#include "reports/TextReport.h"
#include "reports/WaitInfoWindow.h"
#include "texts/Tekstyekranowe.h"
#include "util/Cp1250.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace welderbench;

namespace {

// A table of `welds` welds of `kind` in Grid, shown.
void fillTable(TMForm &form, const QString &kind, int welds)
{
    // Resets the table to `kind` first, then sizes it. Row 0 is the header, so `welds` welds need
    // welds + 1 rows. Column 0 gets the number padded to four characters (7 becomes "   7").
    // Column 3 gets a name with a Polish letter, which later checks read back as "Łukasz 2".
    form.ResetWeldTable(kind);
    form.Grid->setRowCount(welds + 1);
    for (int r = 1; r <= welds; ++r) {
        form.Grid->setCell(0, r, QString::number(r).rightJustified(4));
        form.Grid->setCell(1, r, QStringLiteral("05.03.2024"));
        form.Grid->setCell(3, r, QStringLiteral("Łukasz %1").arg(r));
    }
}

// The text view with `text`, as a text report leaves it.
void showText(TMForm &form, const QString &text)
{
    // Hides both grids so only the text view shows, and sets the kind to "TXT" as a loaded text
    // would.
    form.Grid->hide();
    form.StringGridFiltr->hide();
    form.Pulpit->setPlainText(text);
    form.Pulpit->show();
    form.DataKind = QStringLiteral("TXT");
}

// Twelve welds, every fourth by "Jan", the rest by "Ewa", filtered on
// `operatorName` (the filtered copy shown).
void filterTwelveWelds(TMForm &form, const QString &operatorName)
{
    fillTable(form, "DAT", 12);
    for (int r = 1; r <= 12; ++r) {
        // r % 4 == 0 picks rows 4, 8 and 12, so a filter on "Jan" keeps three welds and four rows
        // with the header.
        form.Grid->setCell(3, r, r % 4 == 0 ? QStringLiteral("Jan") : QStringLiteral("Ewa"));
        // Each row is added to the filter lists one by one, as the combo boxes are filled from
        // them.
        form.AddRowToFilterLists(r);
    }
    form.findChild<QCheckBox *>("CheckBoxFiltrOperator")->setChecked(true);
    auto *operators = form.findChild<QComboBox *>("ComboOperator");
    operators->setCurrentText(operatorName);
    // setCurrentText alone does not emit activated, which Qt sends only on user interaction, so
    // the signal is raised here to run the filter.
    emit operators->activated(operators->currentIndex());
    QVERIFY(form.Grid->isHidden());
    QVERIFY(!form.StringGridFiltr->isHidden());
}

// Collects the text of every question asked, in the order asked, so a whole dialogue can be
// compared at once.
QStringList texts(const ScriptedPrompts &prompts)
{
    QStringList out;
    for (const auto &a : prompts.asked)
        out << a.text;
    return out;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Truncate replaces a file left by an earlier step. A failed QVERIFY here returns from this
    // helper only.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The refusals Save as shows when a table's format does not match the chosen extension, compared
// word for word.
const QString DatOnly = QStringLiteral("Plik w formacie DAT możesz zapisać tylko w formacie DAT!");
const QString XlsOnly =
    QStringLiteral("Plik tabeli zgrzewów w formacie XLS możesz zapisać tylko w formacie XLS!");

} // namespace

// Every test builds its own bench. Files all go into one temporary folder, which cleanup empties
// after each test.
class TestFileCommands : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

private slots:
    // Qt Test calls cleanup after each test function and each data row. Emptying the folder lets a
    // later row check that nothing was written (an empty folder), and that "already exists" comes
    // only from a file the test writes itself.
    void cleanup()
    {
        for (const QString &f : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(f));
    }

    // ---- Save as ----

    void tableIsSavedOnlyInItsOwnFormat_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("chosen");
        // The name the file is found under. "t" with no extension becomes "t.dat".
        QTest::addColumn<QString>("written"); // empty: nothing written
        QTest::addColumn<QString>("message");
        QTest::newRow("DAT as .dat") << "DAT"
                                     << "t.dat"
                                     << "t.dat"
                                     << "";
        // An upper-case extension is taken as is.
        QTest::newRow("DAT as .DAT") << "DAT"
                                     << "t.DAT"
                                     << "t.DAT"
                                     << "";
        QTest::newRow("DAT without extension") << "DAT"
                                               << "t"
                                               << "t.dat"
                                               << "";
        // A DAT table with a .txt name is refused rather than renamed.
        QTest::newRow("DAT as .txt") << "DAT"
                                     << "t.txt"
                                     << "" << DatOnly;
        QTest::newRow("XLS as .xls") << "XLS"
                                     << "t.xls"
                                     << "t.xls"
                                     << "";
        // An XLS table may not become a .dat either.
        QTest::newRow("XLS as .dat") << "XLS"
                                     << "t.dat"
                                     << "" << XlsOnly;
    }
    void tableIsSavedOnlyInItsOwnFormat()
    {
        QFETCH(QString, kind);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(QString, message);
        WindowBench bench(1);
        TMForm &form = *bench.form;
        fillTable(form, kind, 3);
        form.DataModified = true;
        bench.prompts->files = {path(chosen)};

        // Save as returns true only when a file was written.
        QCOMPARE(form.Zapiszjako1Click(), !written.isEmpty());
        QCOMPARE(texts(*bench.prompts), message.isEmpty() ? QStringList() : QStringList{message});
        // The modified flag is cleared only by a written file. A refusal leaves it set.
        QCOMPARE(form.DataModified, written.isEmpty());
        if (written.isEmpty()) {
            // Nothing at all lands in the folder on a refusal.
            QVERIFY(QDir(dir.path()).isEmpty());
            return;
        }
        if (kind == "DAT") {
            const ReportFileContents file = ReadReportFile(path(written));
            QCOMPARE(file.error, RecordFileError::None);
            // Three welds from fillTable, with the Polish name in row 2 read back intact.
            QCOMPARE(file.recordCount, 3);
            QCOMPARE(file.grid.cell(3, 2), QString("Łukasz 2"));
        } else {
            const TableFileContents file = ReadTableFile(path(written));
            QCOMPARE(file.error, RecordFileError::None);
            QCOMPARE(file.weldCount, 3);
        }
        // The title is the fixed title text followed by the full path written, so "t" shows as
        // ".../t.dat".
        QCOMPARE(form.windowTitle(), WindowTitleText() + path(written));
    }

    // With the filtered copy on screen only its welds are saved.
    void filteredCopyIsWhatIsSaved()
    {
        WindowBench bench(1);
        TMForm &form = *bench.form;
        fillTable(form, "DAT", 10);
        GridData &copy = form.StringGridFiltr->cellsData();
        copy = form.Grid->cellsData();
        // Removing from row 10 down to row 4 keeps the header and rows 1 to 3. Going from the end
        // leaves the indices of the rows still to remove unchanged.
        for (int r = 10; r > 3; --r)
            copy.removeRow(r);
        // The copy's cells were edited directly, so the grid is refreshed before it is shown.
        form.StringGridFiltr->refresh();
        // With the filtered copy shown, Save as writes its three welds and not the table's ten.
        form.Grid->hide();
        form.StringGridFiltr->show();
        bench.prompts->files = {path("three.dat")};
        QVERIFY(form.Zapiszjako1Click());
        QCOMPARE(ReadReportFile(path("three.dat")).recordCount, 3);
    }

    // A filtered Save as writes the welds shown and leaves the table unsaved;
    // the save that answers the save question before the table goes (Exit,
    // Open, a transfer) writes every weld, so none is left only in memory.
    void filteredTableIsWrittenWholeBeforeItGoes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("exit") << "exit";
        QTest::newRow("open") << "open";
        QTest::newRow("transfer") << "transfer";
    }
    void filteredTableIsWrittenWholeBeforeItGoes()
    {
        QFETCH(QString, path);
        WindowBench bench(1);
        TMForm &form = *bench.form;
        filterTwelveWelds(form, "Jan");
        // The header and the three welds by "Jan".
        QCOMPARE(form.StringGridFiltr->rowCount(), 4);
        form.DataModified = true;

        bench.prompts->files = {this->path("jan.dat")};
        QVERIFY(form.Zapiszjako1Click());
        QCOMPARE(ReadReportFile(this->path("jan.dat")).recordCount, 3);
        // Writing 3 of the 12 welds leaves the table unsaved.
        QVERIFY(form.DataModified);

        bench.prompts->answers = {Prompt::Yes};
        // Only one file is queued: the save dialog takes it, and Open's own dialog, if reached,
        // finds none and counts as cancelled.
        bench.prompts->files = {this->path("all.dat")}; // Open's own dialog is then cancelled
        if (path == "exit") {
            bool canClose = false;
            // The bool is the close query's answer: true lets the window close.
            form.FormCloseQuery(canClose);
            QVERIFY(canClose);
        } else if (path == "open") {
            form.Otwrz1Click();
        } else {
            // True lets the transfer go ahead once the save question is answered.
            QVERIFY(form.OfferToSaveBeforeTransfer());
        }
        // In each case the save question is the only question.
        QCOMPARE(bench.prompts->asked.size(), 1);
        const ReportFileContents all = ReadReportFile(this->path("all.dat"));
        QCOMPARE(all.recordCount, 12);
        // Row 5 is not a multiple of 4, so it holds "Ewa", a weld the "Jan" filter hid. Finding it
        // shows the whole table was written.
        QCOMPARE(all.grid.cell(3, 5), QString("Ewa"));
        QVERIFY(!form.DataModified);
        // The save writes the whole table but leaves the filtered view on screen.
        QVERIFY(!form.StringGridFiltr->isHidden()); // the filter still shows its welds
    }

    // A report exported from the filtered table holds only its welds, as
    // text: opening it asks first, as File > Open does, and Yes writes every
    // weld. A cancelled question or save leaves the table shown and unsaved.
    void openingAnExportedReportAsksFirst_data()
    {
        QTest::addColumn<Prompt::Button>("answer");
        QTest::addColumn<bool>("saveChosen");
        QTest::addColumn<bool>("opened");
        QTest::newRow("cancel") << Prompt::Cancel << false << false;
        // Yes with no file queued for the save dialog: the save is cancelled, so nothing is
        // opened.
        QTest::newRow("save cancelled") << Prompt::Yes << false << false;
        QTest::newRow("no") << Prompt::No << false << true;
        QTest::newRow("yes") << Prompt::Yes << true << true;
    }
    void openingAnExportedReportAsksFirst()
    {
        QFETCH(Prompt::Button, answer);
        QFETCH(bool, saveChosen);
        QFETCH(bool, opened);
        WindowBench bench(1);
        TMForm &form = *bench.form;
        filterTwelveWelds(form, "Jan");
        form.DataModified = true;
        QFile::remove(path("all.dat"));
        QFile::remove(path("jan.txt"));

        // The first file names the exported report. The second, only in the "yes" row, answers the
        // save dialog.
        bench.prompts->files = {path("jan.txt")};
        if (saveChosen)
            bench.prompts->files.push_back(path("all.dat"));
        // The first answer accepts opening the exported report; the second answers the save
        // question that follows.
        bench.prompts->answers = {Prompt::Yes, answer}; // open the report? save changes?
        form.SaveTextReport(TextReport::Full);
        QCOMPARE(texts(*bench.prompts).mid(1, 1), QStringList{"Do you want to save changes?"});
        // An opened report shows in the text view and replaces the filtered table. A cancelled one
        // leaves the table shown and still unsaved.
        QCOMPARE(form.Pulpit->isHidden(), !opened);
        QCOMPARE(form.StringGridFiltr->isHidden(), opened);
        QCOMPARE(form.HoldsUnsavedData(), !opened);
        QCOMPARE(QFile::exists(path("all.dat")), saveChosen);
        if (saveChosen)
            QCOMPARE(ReadReportFile(path("all.dat")).recordCount, 12);
    }

    // A filter that passed every weld: its copy is the whole table, saved.
    void filteredCopyOfEveryWeldSavesTheTable()
    {
        WindowBench bench(1);
        TMForm &form = *bench.form;
        filterTwelveWelds(form, "Jan");
        // Unticking the box and re-running the filter makes the copy pass every weld.
        form.findChild<QCheckBox *>("CheckBoxFiltrOperator")->setChecked(false);
        form.ComboOperatorChange();
        // 13 rows: the header and all 12 welds.
        QCOMPARE(form.StringGridFiltr->rowCount(), 13);
        form.DataModified = true;
        bench.prompts->files = {path("every.dat")};
        QVERIFY(form.Zapiszjako1Click());
        // A copy holding every weld counts as the whole table, so the save clears the modified
        // flag, unlike the partial save above.
        QCOMPARE(ReadReportFile(path("every.dat")).recordCount, 12);
        QVERIFY(!form.DataModified);
    }

    void failedOrRefusedSaveKeepsTheData()
    {
        WindowBench bench(0);
        TMForm &form = *bench.form;
        fillTable(form, "DAT", 2);
        form.DataModified = true;

        // No file is queued, so the dialog counts as cancelled, and nothing is asked.
        QVERIFY(!form.Zapiszjako1Click()); // dialog cancelled
        QVERIFY(form.DataModified);

        // The folder does not exist, so the write fails. That brings one question, of the error
        // kind, and keeps the data unsaved.
        bench.prompts->files = {path("no/such/folder/t.dat")};
        QVERIFY(!form.Zapiszjako1Click());
        QVERIFY(form.DataModified);
        QCOMPARE(bench.prompts->asked.size(), 1);
        QCOMPARE(bench.prompts->asked[0].kind, Prompt::Kind::Error);

        writeFile(path("old.dat"), "old");
        bench.prompts->asked.clear();
        bench.prompts->files = {path("old.dat")};
        // No to the replace question leaves the old file's bytes as they were.
        bench.prompts->answers = {Prompt::No};
        QVERIFY(!form.Zapiszjako1Click());
        // In this language the question names the full path.
        QCOMPARE(texts(*bench.prompts),
                 QStringList{"Plik: '" + path("old.dat") + "' już istnieje. Zastąpić ten plik?"});
        QCOMPARE(fileBytes(path("old.dat")), QByteArray("old"));
        QVERIFY(form.DataModified);

        // Switched to language 1, the same question names only the file name, without a space
        // after the full stop. Yes overwrites the file with the two welds.
        form.UiLanguage = 1;
        bench.prompts->asked.clear();
        bench.prompts->files = {path("old.dat")};
        bench.prompts->answers = {Prompt::Yes};
        QVERIFY(form.Zapiszjako1Click());
        QCOMPARE(texts(*bench.prompts), QStringList{"File: 'old.dat' already exists.Replace?"});
        QCOMPARE(ReadReportFile(path("old.dat")).recordCount, 2);
        QVERIFY(!form.DataModified);
    }

    // The text view: plain text in the code page for .txt (UTF-8 only for
    // characters beyond it), rich text for .rtf; Open reads each back.
    void textViewRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // An empty array means the saved bytes are only checked for being plain or rich text.
        QTest::addColumn<QByteArray>("bytes"); // empty: not compared
        // Polish letters, a tab, braces and a backslash. Braces and backslashes are control
        // characters in rich text, so they must come back literally.
        const QString polish = QStringLiteral("RAPORT PEŁNY\nZgrzew nr 1  Łódź\t{x}\\y\n\nkoniec");
        QTest::newRow("txt") << "r.txt" << polish
                             << Cp1250::encode(QString(polish).replace("\n", "\r\n") + "\r\n");
        QTest::newRow("TXT beyond the code page")
            << "r.TXT" << QStringLiteral("arrow → here\nŁ")
            << QByteArray("\xEF\xBB\xBF") + QStringLiteral("arrow → here\r\nŁ\r\n").toUtf8();
        QTest::newRow("rtf") << "r.rtf" << polish << QByteArray();
        QTest::newRow("rtf beyond the code page")
            << "r.rtf" << QStringLiteral("a → b ♥\nc") << QByteArray();
    }
    void textViewRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        WindowBench bench(1);
        TMForm &form = *bench.form;
        showText(form, text);
        form.DataModified = true;
        bench.prompts->files = {path(name)};
        QVERIFY(form.Zapiszjako1Click());
        QVERIFY(!form.DataModified);
        const QByteArray saved = fileBytes(path(name));
        // Exact bytes are compared only for the rows that give them.
        if (!bytes.isEmpty())
            QCOMPARE(saved, bytes);
        // Rich text is told from plain text by content, and only .rtf names produce it.
        QCOMPARE(RichText::isRichText(saved), name.endsWith(".rtf"));

        // Open takes text reports by their .txt name, rich text inside or not.
        QString opened = path(name);
        if (name.endsWith(".rtf")) {
            // Open takes text by a .txt name, so the rich text is copied under one. The reader
            // then has to detect the rich text inside.
            opened = path("rich.txt");
            QVERIFY(QFile::copy(path(name), opened));
        }
        form.Pulpit->clear();
        // Clears the text view and shows a DAT table, so the text that follows has to replace what
        // is on screen.
        form.ResetWeldTable("DAT");
        bench.prompts->files = {opened};
        form.Otwrz1Click();
        // The read-back text equals the original. The "\r\n" endings and the final line end
        // written on save do not show.
        QCOMPARE(form.Pulpit->toPlainText(), text);
        QVERIFY(!form.Pulpit->isHidden());
        QVERIFY(form.Grid->isHidden());
        QCOMPARE(form.DataKind, QString("TXT"));
        QCOMPARE(form.LoadedFileName, opened);
        QCOMPARE(form.windowTitle(), WindowTitleText() + opened);
        QVERIFY(form.ButtonZapiszPlik->isEnabled());
        QVERIFY(form.Zapiszjako1->isEnabled());
        // The save cleared the modified flag, so Open asks nothing.
        QVERIFY(bench.prompts->asked.isEmpty());
    }

    // Rich text written elsewhere: its text, without the tables and hidden groups.
    void richTextOfOtherProgramsIsRead()
    {
        // Rich text as another editor writes it: a font table, a colour table, a generator group,
        // code page escapes, bold, colour, tab, a Unicode escape and escaped braces.
        const QByteArray rtf =
            "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Courier "
            "New;}}{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
            "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
            "\\pard\\f0\\fs20\\'a3\\'f3d\\'9f \\b gruby\\b0\\par\r\n"
            "\\cf1 czerwony\\cf0\\tab \\u8594?\\{\\}\\\\\\par\r\n}\r\n";
        // Only the text survives: the tables and the generator group are dropped, as is the
        // formatting. \par becomes a newline and \tab a tab. The Unicode escape gives one
        // character, with its "?" fallback skipped. Escaped braces and the backslash come out
        // literally.
        QCOMPARE(RichText::read(rtf), QStringLiteral("Łódź gruby\nczerwony\t→{}\\"));
        // "{\rtf" counts only at the very start of the bytes.
        QVERIFY(!RichText::isRichText("plain {\\rtf"));
    }

    // ---- Open ----

    void openChoosesTheLoaderByExtension()
    {
        WindowBench bench(1);
        TMForm &form = *bench.form;
        // An .xlsx name with the XLS fixture loads as an XLS table: a header and one weld.
        writeFile(path("t.xlsx"), fixture("table-one-weld.xls"));
        bench.prompts->files = {path("t.xlsx")};
        form.Otwrz1Click();
        QCOMPARE(form.DataKind, QString("XLS"));
        QVERIFY(!form.ShownGrid()->isHidden());
        QCOMPARE(form.ShownGrid()->rowCount(), 2);

        writeFile(path("t.Dat"), fixture("report-one-weld.dat"));
        bench.prompts->files = {path("t.Dat")};
        // Open does not accept the mixed-case ".Dat". The file is refused and the earlier XLS
        // table stays.
        form.Otwrz1Click();
        QCOMPARE(texts(*bench.prompts), QStringList{"File format unknown!"});
        QCOMPARE(form.DataKind, QString("XLS"));

        // A text file of the code page, as the 80-column export writes it.
        writeFile(path("old.txt"), Cp1250::encode(QStringLiteral("Zgrzewarka ŁÓDŹ\r\n")));
        bench.prompts->files = {path("old.txt")};
        form.Otwrz1Click();
        QCOMPARE(form.Pulpit->toPlainText(), QStringLiteral("Zgrzewarka ŁÓDŹ"));
        // With the text view shown, no grid counts as shown.
        QVERIFY(form.ShownGrid() == nullptr);
    }

    // A file the loader refuses leaves the table, the text view and the
    // filters as they were, and says why with the error icon.
    void refusedFileKeepsTheScreenAndFilters_data()
    {
        QTest::addColumn<QString>("name");
        // "-" writes no file at all, and "17MB" makes a file of 17 × 1024 × 1024 bytes.
        QTest::addColumn<QByteArray>("bytes"); // "-": no such file
        QTest::addColumn<bool>("textShown");
        QTest::addColumn<QString>("message");
        const QString cannotOpen = "Unable to open the file!";
        const QString corrupted = "File corrupted. Unable to read data!";
        QTest::newRow("unknown kind")
            << "t.Dat" << QByteArray("x") << false << "File format unknown!";
        QTest::newRow("missing table") << "t.xls" << QByteArray("-") << false << cannotOpen;
        // The .dat is refused for its content, with the text view shown beforehand.
        QTest::newRow("not a report file")
            << "t.dat" << QByteArray("Raport\r\n") << true << "This is not a fusion report file!";
        QTest::newRow("table line beyond any weld")
            << "t.xls"
            << "YJ 90\r\nNr\tData\r\n1\t" + QByteArray(TableFileMaxLine, '7') + "\r\n"
            << false << corrupted;
        QTest::newRow("text file beyond the text view")
            << "t.txt" << QByteArray("17MB") << true
            << "The file is 17.0 MB. The text view opens files of up to 16.0 MB.";
    }
    void refusedFileKeepsTheScreenAndFilters()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, textShown);
        QFETCH(QString, message);
        WindowBench bench(1);
        TMForm &form = *bench.form;
        // Three welds fill the operator list with three names, and the ticked box must survive the
        // refusal.
        fillTable(form, "DAT", 3);
        for (int r = 1; r <= 3; ++r)
            form.AddRowToFilterLists(r);
        auto *ticked = form.findChild<QCheckBox *>("CheckBoxFiltrOperator");
        auto *operators = form.findChild<QComboBox *>("ComboOperator");
        QVERIFY(ticked && operators);
        ticked->setChecked(true);
        if (textShown)
            showText(form, "earlier text");
        if (bytes == "17MB") {
            QFile big(path(name));
            // resize gives the file its size without writing any content.
            QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(17 * 1024 * 1024));
        } else if (bytes != "-") {
            writeFile(path(name), bytes);
        }
        bench.prompts->files = {path(name)};
        form.Otwrz1Click();

        QCOMPARE(texts(*bench.prompts), QStringList{message});
        // The one message carries the error icon.
        QCOMPARE(bench.prompts->asked[0].kind, Prompt::Kind::Error);
        QVERIFY(ticked->isChecked());
        // The lists keep the earlier table's three operators, the third being "Łukasz 3".
        QCOMPARE(operators->count(), 3);
        QCOMPARE(operators->itemText(2), QString("Łukasz 3"));
        QCOMPARE(form.Grid->cell(3, 2), QString("Łukasz 2"));
        QCOMPARE(form.DataKind, textShown ? QString("TXT") : QString("DAT"));
        QCOMPARE(form.Pulpit->isHidden(), !textShown);
        if (textShown)
            QCOMPARE(form.Pulpit->toPlainText(), QString("earlier text"));
        // The wait window either was never made or is hidden again after the refusal.
        QVERIFY(!FormLoading || FormLoading->isHidden());
    }

    // A file that is taken starts with fresh filters: the boxes unticked, the
    // lists of the new table only (none after a text file).
    void takenFileResetsTheFilters()
    {
        WindowBench bench(1);
        TMForm &form = *bench.form;
        fillTable(form, "DAT", 3);
        for (int r = 1; r <= 3; ++r)
            form.AddRowToFilterLists(r);
        auto *ticked = form.findChild<QCheckBox *>("CheckBoxFiltrOperator");
        auto *operators = form.findChild<QComboBox *>("ComboOperator");
        ticked->setChecked(true);
        writeFile(path("t.xls"), fixture("table-one-weld.xls"));
        bench.prompts->files = {path("t.xls")};
        form.Otwrz1Click();
        // The table was not marked modified, so nothing is asked before it is replaced.
        QVERIFY(bench.prompts->asked.isEmpty());
        QVERIFY(!ticked->isChecked());
        QCOMPARE(operators->count(), 1);
        // The list holds only the fixture's single operator.
        QCOMPARE(operators->itemText(0), QString("Kowalski"));

        // The text view shows while the wait window is up, then the window goes.
        bool waitWindowShown = false;
        // Records whether the wait window was visible at any change of the text view's text while
        // the file loads.
        connect(form.Pulpit, &QTextEdit::textChanged, &form, [&] {
            waitWindowShown = waitWindowShown || (FormLoading && FormLoading->isVisible());
        });
        ticked->setChecked(true);
        writeFile(path("t.txt"), "RAPORT\r\n");
        bench.prompts->files = {path("t.txt")};
        form.Otwrz1Click();
        QCOMPARE(form.Pulpit->toPlainText(), QString("RAPORT"));
        QVERIFY(waitWindowShown);
        QVERIFY(!FormLoading->isVisible());
        QVERIFY(!ticked->isChecked());
        // A text file leaves the operator list empty.
        QCOMPARE(operators->count(), 0);
    }

    void openAsksAboutUnsavedData_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("fileDialogShown");
        // Cancel stops Open before any file dialog.
        QTest::newRow("cancel") << QList<int>{Prompt::Cancel} << false;
        // Yes opens Save as's dialog. With no file queued it is cancelled, and Open stops there.
        QTest::newRow("yes, save cancelled") << QList<int>{Prompt::Yes} << false;
        // No goes on to Open's dialog, which is also cancelled because no file is queued.
        QTest::newRow("no") << QList<int>{Prompt::No} << true;
    }
    void openAsksAboutUnsavedData()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, fileDialogShown);
        WindowBench bench(1);
        TMForm &form = *bench.form;
        fillTable(form, "DAT", 2);
        form.DataModified = true;
        for (int a : answers)
            bench.prompts->answers.push_back(Prompt::Button(a));
        form.Otwrz1Click();
        QCOMPARE(bench.prompts->asked.first().text, QString("Do you want to save changes?"));
        // Save as's dialog and Open's dialog both count as file dialogs here.
        const int saveDialogs = answers.first() == Prompt::Yes ? 1 : 0;
        QCOMPARE(bench.prompts->fileTitles.size(), saveDialogs + (fileDialogShown ? 1 : 0));
        QVERIFY(!form.Grid->isHidden());
        QCOMPARE(form.Grid->cell(3, 2), QString("Łukasz 2"));
        // In every row the table stays on screen, unchanged and still unsaved.
        QVERIFY(form.DataModified);
    }

    void cancelledOpenRefreshesTheWindowTexts()
    {
        WindowBench bench(0);
        TMForm &form = *bench.form;
        fillTable(form, "DAT", 2);
        // Setting the language field directly changes no text, so the menu still shows language 0
        // until something re-applies the texts.
        form.UiLanguage = 1;
        QCOMPARE(form.Plik1->title(), MenuMainTexts[0].text(0));
        form.Otwrz1Click();
        // The cancelled Open re-applies the texts, so the menu now shows the language 1 title,
        // while the table and the dialog's file name stay as they were.
        QCOMPARE(form.Plik1->title(), MenuMainTexts[0].text(1));
        QCOMPARE(form.Grid->rowCount(), 3);
        QCOMPARE(form.OpenDialog1.FileName, QString());
    }

    // A name asking for the update bundle is an ordinary file outside the
    // maker's own builds (there it makes the bundle and loads nothing).
    void bundleRequestOutsideTheMakersBuildOpensTheFile()
    {
        WindowBench bench(1);
        TMForm &form = *bench.form;
        fillTable(form, "DAT", 2);
        const QString name = path("OpenThisToMakeZipBundleAndManifest.txt");
        writeFile(name, "text");
        // The file is written before the skip, so the skip depends only on the build setting.
        if (BuildSettings::BundleMakerEnabled)
            QSKIP("the maker's build runs its bundle script here");
        bench.prompts->files = {name};
        form.Otwrz1Click();
        QVERIFY(!form.Pulpit->isHidden());
        QCOMPARE(form.Pulpit->toPlainText(), QString("text"));
    }

    // ---- Clear screen ----

    void clearScreenWithNothingShownDrainsThePort()
    {
        weldersim::SimulatorOptions o;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        LinkSession session = form.WelderSession();
        // The identification frame is sent outside any command. After 50 ms on the manual clock
        // the simulated welder's answer waits unread in the link.
        session.send(*BuildMainCommand(MainCommand::Identification));
        static_cast<Clock::ManualClock &>(Clock::source()).advance(50);
        QVERIFY(session.link().BytesAvailable() > 0);
        // With nothing shown, Clear screen asks nothing and reads away what waits in the link.
        form.Wyczyekran1Click();
        QVERIFY(bench.prompts->asked.isEmpty());
        QCOMPARE(session.link().BytesAvailable(), 0);
        // The save button stays disabled, since nothing is shown to save.
        QVERIFY(!form.ButtonZapiszPlik->isEnabled());
    }

    void clearScreenAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("dialogConfirmed");
        QTest::addColumn<bool>("cleared");
        // Cancel keeps the screen. So does Yes with the export dialog cancelled. No clears it
        // without exporting, and Yes with a file exports and then clears.
        QTest::newRow("cancel") << int(Prompt::Cancel) << false << false;
        QTest::newRow("yes, dialog cancelled") << int(Prompt::Yes) << false << false;
        QTest::newRow("no") << int(Prompt::No) << false << true;
        QTest::newRow("yes, exported") << int(Prompt::Yes) << true << true;
    }
    void clearScreenAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, dialogConfirmed);
        QFETCH(bool, cleared);
        WindowBench bench(0);
        TMForm &form = *bench.form;
        fillTable(form, "DAT", 2);
        form.DataModified = true;
        // Sets up a window as a saved x.dat leaves it: save button on, title naming the file, the
        // save dialog remembering the path.
        form.ButtonZapiszPlik->setEnabled(true);
        form.setWindowTitle(WindowTitleText() + "x.dat");
        form.SaveDialog1.FileName = path("x.dat");
        bench.prompts->answers = {Prompt::Button(answer)};
        if (dialogConfirmed)
            bench.prompts->files = {path("export.txt")};
        form.Wyczyekran1Click();
        QCOMPARE(bench.prompts->asked.first().text, QString("Zapisać dane do pliku?"));
        // The 80-column text is offered a text's name beside the weld file.
        QCOMPARE(bench.prompts->proposedNames,
                 answer == Prompt::Yes ? QStringList{path("x.dat.txt")} : QStringList());
        QCOMPARE(form.Grid->isHidden(), cleared);
        // Clearing disables the save button and takes the file name out of the title.
        QCOMPARE(form.ButtonZapiszPlik->isEnabled(), !cleared);
        QCOMPARE(form.windowTitle(), cleared ? WindowTitleText() : WindowTitleText() + "x.dat");
        // The table itself stays.
        QCOMPARE(form.Grid->cell(3, 2), QString("Łukasz 2"));
        QCOMPARE(form.DataKind, QString("DAT"));
        QVERIFY(form.DataModified);
        QCOMPARE(QFile::exists(path("export.txt")), dialogConfirmed);
    }

    // What was just saved is not asked about again: the screen clears at once.
    void clearScreenAfterASaveAsksNothing_data()
    {
        QTest::addColumn<bool>("text");
        QTest::newRow("table") << false;
        QTest::newRow("text") << true;
    }
    void clearScreenAfterASaveAsksNothing()
    {
        QFETCH(bool, text);
        WindowBench bench(1);
        TMForm &form = *bench.form;
        text ? showText(form, QStringLiteral("RAPORT")) : fillTable(form, "DAT", 2);
        bench.prompts->files = {path(text ? "saved.txt" : "saved.dat")};
        QVERIFY(form.Zapiszjako1Click());
        // The save left nothing unsaved, so Clear screen has nothing to ask about.
        QVERIFY(!form.HoldsUnsavedData());
        const int asked = bench.prompts->asked.size();
        form.Wyczyekran1Click();
        QCOMPARE(bench.prompts->asked.size(), asked);
        QVERIFY(form.Grid->isHidden());
        // Both the table and the text view are hidden after the clear.
        QVERIFY(form.Pulpit->isHidden());
    }

    // With nothing on screen Save as writes the 80-column report of the table.
    void saveAsWithNothingShownExports()
    {
        WindowBench bench(1);
        TMForm &form = *bench.form;
        fillTable(form, "DAT", 2);
        form.DataModified = true;
        // With the table hidden nothing is shown, so Save as writes the 80-column text of the
        // table instead.
        form.Grid->hide();
        QVERIFY(!form.Zapiszjako1Click()); // dialog cancelled
        QVERIFY(form.DataModified);
        bench.prompts->files = {path("report.txt")};
        QVERIFY(form.Zapiszjako1Click());
        // The export is in the code page and holds the welds' fields, such as the operator of row
        // 2.
        QVERIFY(fileBytes(path("report.txt")).contains(Cp1250::encode(QStringLiteral("Łukasz 2"))));
        QVERIFY(!form.DataModified);
        QCOMPARE(form.windowTitle(), WindowTitleText() + path("report.txt"));
        // The cancelled first attempt and the written second one each opened a dialog.
        QCOMPARE(bench.prompts->fileTitles.size(), 2); // one dialog each time
    }

    // The save dialog offers a name that fits what is saved: a text never
    // gets a weld file's name. The title then names the file written.
    void saveProposesANameForWhatIsSaved_data()
    {
        // The name the save dialog remembers from the last save; empty means nothing was saved
        // yet.
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("text");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("proposed");
        // For a text after a .dat, ".txt" is added to the weld file's name.
        QTest::newRow("text after a .dat") << "x.dat" << true << "TXT"
                                           << "x.dat.txt";
        // For a text after a text, the same name is offered again.
        QTest::newRow("text after a text") << "r.txt" << true << "TXT"
                                           << "r.txt";
        // For a table after a text, the extension is replaced with the table's own.
        QTest::newRow("dat table after a text") << "r.txt" << false << "DAT"
                                                << "r.dat";
        QTest::newRow("xls table after a .dat") << "x.dat" << false << "XLS"
                                                << "x.xls";
        // With nothing saved before, the dialog gets an empty name and not the folder.
        QTest::newRow("nothing saved yet") << "" << true << "TXT"
                                           << "";
    }
    void saveProposesANameForWhatIsSaved()
    {
        QFETCH(QString, last);
        QFETCH(bool, text);
        QFETCH(QString, kind);
        QFETCH(QString, proposed);
        WindowBench bench(1);
        TMForm &form = *bench.form;
        text ? showText(form, QStringLiteral("RAPORT")) : fillTable(form, kind, 1);
        // An empty name stays empty instead of becoming the temporary folder's path.
        form.SaveDialog1.FileName = last.isEmpty() ? last : path(last);
        const QString out = path(text ? "out.txt" : kind == "XLS" ? "out.xls" : "out.dat");
        bench.prompts->files = {out};
        QVERIFY(form.Zapiszjako1Click());
        QCOMPARE(bench.prompts->proposedNames,
                 QStringList{proposed.isEmpty() ? proposed : path(proposed)});
        QCOMPARE(form.windowTitle(), WindowTitleText() + out);
    }

    // The case found by trying it: a .dat opened, the welder's text report
    // in the text view, Exit and Yes: the .dat is not offered, and after the
    // text is written the title names the text file.
    void textAfterAnOpenedWeldFileIsSavedBesideIt()
    {
        WindowBench bench(1);
        TMForm &form = *bench.form;
        writeFile(path("x.dat"), fixture("report-one-weld.dat"));
        const QByteArray weldFile = fileBytes(path("x.dat"));
        bench.prompts->files = {path("x.dat")};
        form.Otwrz1Click();
        // Sets the remembered name as a save of the table would leave it, which is what the
        // proposal is built from.
        form.SaveDialog1.FileName = path("x.dat"); // as a save of the table leaves it

        showText(form, QStringLiteral("RAPORT UPROSZCZONY"));
        // Showing a text does not by itself mark anything unsaved.
        QVERIFY(!form.HoldsUnsavedData());
        QTest::keyClicks(form.Pulpit, QStringLiteral("typed"));
        QVERIFY(form.HoldsUnsavedData()); // typing counts as a change
        bench.prompts->answers = {Prompt::Yes};
        bench.prompts->files = {path("x.dat.txt")};
        bool canClose = false;
        form.FormCloseQuery(canClose);
        QVERIFY(canClose);
        // The text is offered x.dat.txt, never the weld file's name.
        QCOMPARE(bench.prompts->proposedNames, QStringList{path("x.dat.txt")});
        // The weld file keeps its bytes: the text went into its own file.
        QCOMPARE(fileBytes(path("x.dat")), weldFile);
        QVERIFY(fileBytes(path("x.dat.txt")).contains("typed"));
        // The title now names the text file that was written.
        QCOMPARE(form.windowTitle(), WindowTitleText() + path("x.dat.txt"));
        QVERIFY(!form.HoldsUnsavedData());
    }

    // A welder search that finds nothing leaves the screen as it was: the
    // table of the .dat opened before a text does not come over the text typed
    // into, and Save as and the close question write that text; a filtered
    // table keeps its details and filter page below it.
    void failedSearchKeepsWhatWasShown_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::newRow("typed text") << "text";
        QTest::newRow("table") << "table";
        QTest::newRow("filtered table") << "filtered";
        QTest::newRow("empty page") << "nothing";
    }
    void failedSearchKeepsWhatWasShown()
    {
        QFETCH(QString, shown);
        weldersim::SimulatorOptions o;
        // The welder answers at a speed the search does not try, so the search finds nothing.
        o.speed = 57600; // answers neither pass: no welder found
        MemoryBench bench(o, 1);
        TMForm &form = *bench.form;
        writeFile(path("x.dat"), fixture("report-one-weld.dat"));
        bench.prompts->files = {path("x.dat")};
        // Every row opens the .dat first, so a table sits behind whatever is shown.
        form.Otwrz1Click();
        if (shown == "text") {
            writeFile(path("notes.txt"), "RAPORT\r\n");
            bench.prompts->files = {path("notes.txt")};
            form.Otwrz1Click();
            form.Pulpit->moveCursor(QTextCursor::End);
            // The typed words follow the file's text at its end.
            QTest::keyClicks(form.Pulpit, QStringLiteral(" typed"));
        } else if (shown == "filtered") {
            filterTwelveWelds(form, "Jan");
        } else if (shown == "nothing") {
            form.Wyczyekran1Click();
        }
        // Nothing has been asked yet, so the two questions counted below come from the search
        // alone.
        QVERIFY(bench.prompts->asked.isEmpty());

        // The first answer is for the message about the cable, the second for "not responding".
        bench.prompts->answers = {Prompt::Ok, Prompt::Cancel}; // cable; "not responding"
        form.SBWyszukajZgrzewarkeClick();
        QVERIFY(!form.WelderConnected);
        QCOMPARE(bench.prompts->asked.size(), 2);
        QCOMPARE(form.Grid->isHidden(), shown != "table");
        QCOMPARE(form.StringGridFiltr->isHidden(), shown != "filtered");
        // The weld details panel shows only with a table, filtered or not.
        QCOMPARE(form.PanelZgrzewu->isHidden(), shown != "table" && shown != "filtered");
        // Each row's screen stays as it was: nothing the search did brought the .dat's table back.
        QCOMPARE(form.Pulpit->isHidden(), shown != "text");
        if (shown != "text")
            return;

        QVERIFY(form.ShownGrid() == nullptr);
        QVERIFY(form.Zapiszjako1->isEnabled());
        bench.prompts->files = {path("copy.txt")};
        QVERIFY(form.Zapiszjako1Click());
        // Save as writes the text view, with the typed words and a "\r\n" ending, and not the .dat
        // table behind it.
        QCOMPARE(fileBytes(path("copy.txt")), QByteArray("RAPORT typed\r\n"));
        // Typing after the save makes the text unsaved again, so the close question is asked and
        // writes it.
        QTest::keyClicks(form.Pulpit, QStringLiteral("!"));
        bench.prompts->answers = {Prompt::Yes};
        bench.prompts->files = {path("closing.txt")};
        bool canClose = false;
        form.FormCloseQuery(canClose);
        QVERIFY(canClose);
        QCOMPARE(fileBytes(path("closing.txt")), QByteArray("RAPORT typed!\r\n"));
    }

    // Exit with unsaved changes asks the close question; Cancel keeps the window.
    void exitAsksAboutUnsavedData()
    {
        WindowBench bench(1);
        TMForm &form = *bench.form;
        // Shown first, so that visibility after the Cancel says whether the window closed.
        form.show();
        fillTable(form, "DAT", 1);
        form.DataModified = true;
        bench.prompts->answers = {Prompt::Cancel};
        form.Wyjcie1->trigger();
        // The close question is the only question asked, and Cancel keeps the window open.
        QCOMPARE(texts(*bench.prompts), QStringList{"Do you want to save changes?"});
        QVERIFY(form.isVisible());
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
