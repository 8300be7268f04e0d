// The main window's text-report commands: the report into Editor from the
// shown table, saving it with the proposed name and the questions, and the
// 80-column export with its overwrite question, language and text view.

#include "Fixtures.h"
#include "MainWindowBench.h"
#include "ScriptedPrompts.h"
#include "app/Mainform.h"
#include "platform/Paths.h"
#include "records/StringGrid.h"
#include "reports/FixedWidthExport.h"
#include "reports/TextReport.h"
#include "texts/Tekstyekranowe.h"
#include "transfers/PobieranieDanych.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

// The weld number is right-aligned in four characters, so 3 becomes "   3". `ref` goes to column
// 5.
QStringList weld(int number, const QString &op, const QString &ref, const QString &error)
{
    QStringList c(41);
    c[0] = QString::number(number).rightJustified(4);
    c[1] = QStringLiteral("05-03-2019");
    c[2] = QStringLiteral("14:07");
    c[3] = op;
    c[4] = QStringLiteral("01 Plac");
    c[5] = ref;
    c[6] = QStringLiteral("A");
    c[8] = QStringLiteral("95");
    c[22] = error;
    return c;
}

// A DAT table of three welds in Grid, shown, with the welder identified.
void loadTable(TMForm &form)
{
    // ResetWeldTable sets up Grid, and its row 0 is kept: only rows 1 and up are copied from
    // `welds` below.
    form.ResetWeldTable(QStringLiteral("DAT"));
    GridData &g = form.Grid->cellsData();
    const GridData welds = gridOf(41, {weld(1, "Jan", "BUD-A", "00"), weld(2, "Ewa", "BUD-A", "03"),
                                       weld(3, "Ola", "BUD-B", "16")});
    g.setRowCount(welds.rowCount());
    for (int r = 1; r < welds.rowCount(); ++r)
        g.setRow(r, welds.row(r));
    // Grid is refreshed after its cells change so that it shows the new rows.
    form.Grid->refresh();
    form.ShowWelderIdentification(QStringLiteral("YJ90BSC 0123"));
    form.ApplyLanguageTexts();
}

// Only row `gridRow` of Grid in the filtered table, which is shown instead.
void showFiltered(TMForm &form, int gridRow)
{
    // Row 0 of the filtered table is left as it is, and row 1 gets a copy of the chosen Grid row.
    // Grid is hidden so that the filtered table is the one shown.
    GridData &f = form.StringGridFiltr->cellsData();
    f.setColCount(41);
    f.setRowCount(2);
    f.setRow(1, form.Grid->cellsData().row(gridRow));
    form.StringGridFiltr->refresh();
    form.Grid->hide();
    form.StringGridFiltr->show();
}

// The table loaded and grown to `welds` welds, copies of the three loaded,
// with `progressWindow` as the window its long reports show.
void loadLargeTable(TMForm &form, TFPobieranieDanych &progressWindow, int welds)
{
    // The progress window is attached before the table is loaded and grown.
    form.AttachProgressWindow(progressWindow);
    loadTable(form);
    GridData &g = form.Grid->cellsData();
    g.setRowCount(welds + 1);
    // New rows repeat rows 1 to 3 in turn: row 4 copies row 2, row 5 row 3, and row 6 row 1.
    for (int r = 4; r <= welds; ++r)
        g.copyRow(r, g, 1 + r % 3);
    form.Grid->refresh();
}

QStringList editorLines(const TMForm &form)
{
    const QString text = form.Editor->toPlainText();
    // An empty editor gives no lines, where split would return one empty string.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY inside this void helper only returns from the helper, so a failed open shows up as a
    // test failure without stopping the caller.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestTextReportCommands : public QObject {
    Q_OBJECT
private slots:
    // The working folder is entered once for all tests. temporaryFile relies on it to find the
    // program's own temporary file.
    void initTestCase() { QVERIFY(Paths::enterWorkingFolder()); }

    void reportOfTheShownTable()
    {
        TMForm form;
        loadTable(form);
        form.BuildTextReport(TextReport::Simplified);
        QStringList lines = editorLines(form);
        QCOMPARE(lines[0], QStringLiteral("Zgrzewarka elektrooporowa: YJ90BSC 0123"));
        // 14 lines in the editor: 5 head lines, 3 welds, the rule and title, 3 legend codes (0, 3,
        // 16) and the closing rule.
        QCOMPARE(lines.size(),
                 5 + 3 + 2 + 3 + 1); // head, welds, rule and title, legend lines, closing
        QVERIFY(!form.Editor->acceptRichText());

        // The filtered table shown: only its weld.
        showFiltered(form, 2);
        form.BuildTextReport(TextReport::Full);
        lines = editorLines(form);
        // The full report of the filtered table has the 7-line head and one five-line block, for
        // weld number 2.
        QCOMPARE(lines.size(), 7 + 5);
        QVERIFY(lines[7].startsWith(QLatin1String("|  2 ")));

        // No table shown: Editor is left empty, never with an earlier report.
        form.StringGridFiltr->hide();
        // Grid is already hidden, so hiding the filtered table leaves no table shown.
        form.BuildTextReport(TextReport::Full);
        QVERIFY(form.Editor->toPlainText().isEmpty());
    }

    void exportCommandsNeedAShownTable()
    {
        MainWindowBench bench;
        ScriptedPrompts *prompts = bench.asked;
        TMForm &form = *bench.window;
        // The bench has no table loaded, so none of the three commands may ask for a file, ask a
        // question or change the proposed name.
        form.SaveDialog1.FileName = QStringLiteral("kept");
        form.Eksportujdoplikutekstowegojakoraportpeny1Click();
        form.Eksportujdoplikutekstowegojakoraportuproszczony1Click();
        form.SaveTextReport(TextReport::Full);
        QVERIFY(prompts->fileTitles.isEmpty());
        QVERIFY(prompts->asked.isEmpty());
        QCOMPARE(form.SaveDialog1.FileName, QStringLiteral("kept"));
    }

    // The menu item proposes the loaded file's name with .txt, saves the
    // report as UTF-8 with CR LF and offers to open it.
    void exportFromTheMenu_data()
    {
        QTest::addColumn<bool>("simplified");
        QTest::addColumn<bool>("open");
        QTest::newRow("full, not opened") << false << false;
        QTest::newRow("simplified, opened") << true << true;
    }
    void exportFromTheMenu()
    {
        QFETCH(bool, simplified);
        QFETCH(bool, open);
        MainWindowBench bench;
        ScriptedPrompts *prompts = bench.asked;
        const QTemporaryDir &dir = bench.dir;
        // The chosen name has no extension. The save adds ".txt", as the check below shows.
        const QString chosen = dir.filePath(QStringLiteral("raport"));
        prompts->files = {chosen};
        // The one scripted answer is for the "saved, open it?" question.
        prompts->answers = {open ? Prompt::Yes : Prompt::No};
        TMForm &form = *bench.window;
        QStringList opened;
        // Opening is replaced by a recorder, so the test sees which file would be opened.
        form.LoadOtherReportFile = [&](const QString &name) {
            opened << name;
            return true;
        };
        loadTable(form);
        form.LoadedFileName = dir.filePath(QStringLiteral("spawy.dat"));
        form.Editor->setPlainText(QStringLiteral("kept"));

        (simplified ? form.Eksportujdoplikutekstowegojakoraportuproszczony1
                    : form.Eksportujdoplikutekstowegojakoraportpeny1)
            ->trigger();

        QCOMPARE(prompts->fileTitles.size(), 1);
        const QString written = chosen + QStringLiteral(".txt");
        QCOMPARE(form.SaveDialog1.FileName, written);
        const int layout = simplified ? TextReport::Simplified : TextReport::Full;
        // The file must match a report built in memory with language 0 and register 0.
        QCOMPARE(fileBytes(written),
                 TextReport::fileBytes(
                     TextReport::Builder({&form.Grid->cellsData(), QStringLiteral("DAT"), 0, 0,
                                          QStringLiteral("YJ90BSC 0123")})
                         .build(layout)));
        QVERIFY(fileBytes(written).startsWith("Zgrzewarka elektrooporowa: YJ90BSC 0123\r\n"));
        // Simplified: 14 lines as in reportOfTheShownTable. Full: a 7-line head and three
        // five-line blocks, 22 in total.
        QCOMPARE(fileBytes(written).count("\r\n"), simplified ? 14 : 7 + 3 * 5);
        // The report goes to the file only: the hidden editor keeps its text.
        QCOMPARE(editorLines(form), QStringList{QStringLiteral("kept")});
        QCOMPARE(prompts->asked.size(), 1);
        QCOMPARE(prompts->asked[0].text, TxtReportSavedOpenIt.text(0));
        QCOMPARE(opened, open ? QStringList{written} : QStringList{});
    }

    void proposedName()
    {
        MainWindowBench bench;
        ScriptedPrompts *prompts = bench.asked;
        TMForm &form = *bench.window;
        loadTable(form);
        form.LoadedFileName = QStringLiteral("/data/x.dat.d/spawy.DAT");
        // No file is scripted, so the dialog returns nothing, but the proposed name is already set
        // in SaveDialog1.FileName.
        form.SuggestReportFileName(TextReport::Full); // the dialog is cancelled
        QCOMPARE(form.SaveDialog1.FileName, QStringLiteral("/data/x.dat.d/spawy.txt"));
        form.LoadedFileName.clear();
        form.WelderModel = QStringLiteral("YJ90BSC");
        form.WelderSerial = QStringLiteral("Nr:0123 N");
        form.SuggestReportFileName(TextReport::Full);
        // Without a loaded file the name comes from the model and serial, following the same rules
        // as in TextReport::suggestedFileName.
        QCOMPARE(form.SaveDialog1.FileName, QStringLiteral("YJ90BSC_0123"));
        QVERIFY(prompts->asked.isEmpty());
    }

    // An existing file is replaced only when the user says so.
    void saveOverExistingFile_data()
    {
        QTest::addColumn<Prompt::Button>("answer");
        QTest::newRow("No keeps it") << Prompt::No;
        QTest::newRow("Yes replaces it") << Prompt::Yes;
    }
    void saveOverExistingFile()
    {
        QFETCH(Prompt::Button, answer);
        MainWindowBench bench;
        ScriptedPrompts *prompts = bench.asked;
        const QTemporaryDir &dir = bench.dir;
        const QString name = dir.filePath(QStringLiteral("r.txt"));
        writeFile(name, "old");
        prompts->files = {name};
        // The first answer is for the replace question. The second, "No", is for the open
        // question, which is asked only after a save.
        prompts->answers = {answer, Prompt::No};
        TMForm &form = *bench.window;
        loadTable(form);
        // UiLanguage 1 gives the English text, which has no blank after the full stop.
        form.UiLanguage = 1;
        form.SaveTextReport(TextReport::Simplified);
        QCOMPARE(prompts->asked[0].text,
                 QStringLiteral("File: '%1' already exists.Replace?").arg(name));
        QCOMPARE(prompts->asked.size(), answer == Prompt::Yes ? 2 : 1);
        QCOMPARE(fileBytes(name) == "old", answer == Prompt::No);
    }

    void saveFailureIsShown()
    {
        MainWindowBench bench;
        ScriptedPrompts *prompts = bench.asked;
        const QTemporaryDir &dir = bench.dir;
        // The folder does not exist, so the save fails with a Polish error (UiLanguage is 0) and
        // no file is created.
        const QString name = dir.filePath(QStringLiteral("missing/r.txt"));
        prompts->files = {name};
        TMForm &form = *bench.window;
        loadTable(form);
        form.SaveTextReport(TextReport::Full);
        QCOMPARE(prompts->asked.size(), 1);
        QCOMPARE(prompts->asked[0].kind, Prompt::Kind::Error);
        QVERIFY(prompts->asked[0].text.startsWith(
            QStringLiteral("Nie można zapisać pliku '%1'").arg(name)));
        QVERIFY(!QFile::exists(name));
    }

    // A large table is written with the progress window up, modal, and the
    // windows live: its cancel (or closing it) stops the write, leaves the old
    // file and says so; without a cancel the file is the whole report.
    void largeReportShowsProgressAndCancels_data()
    {
        QTest::addColumn<bool>("export80");
        QTest::addColumn<QString>("stop"); // "cancel", "close" (the window) or none
        QTest::newRow("report, cancelled") << false << "cancel";
        QTest::newRow("report, window closed") << false << "close";
        QTest::newRow("report, written") << false << "";
        QTest::newRow("80-column export, cancelled") << true << "cancel";
        QTest::newRow("80-column export, written") << true << "";
    }
    void largeReportShowsProgressAndCancels()
    {
        QFETCH(bool, export80);
        QFETCH(QString, stop);
        const bool cancel = !stop.isEmpty();
        MainWindowBench bench;
        ScriptedPrompts *prompts = bench.asked;
        TMForm &form = *bench.window;
        TFPobieranieDanych progressWindow;
        // 25,000 welds are enough for the write to show its progress window.
        constexpr int Welds = 25000;
        loadLargeTable(form, progressWindow, Welds);
        const QString name = bench.path(QStringLiteral("r.txt"));
        writeFile(name, "old");
        prompts->files = {name};
        prompts->answers = {Prompt::Yes, Prompt::No}; // replace it; don't open it

        bool shownModal = false;
        // The zero-delay timer fires only when the event loop runs during the write. It records
        // whether the window is up and modal, then stops the write by the button or by closing the
        // window.
        QTimer::singleShot(0, &progressWindow, [&] {
            shownModal = progressWindow.isVisible()
                         && progressWindow.windowModality() == Qt::ApplicationModal;
            if (stop == QLatin1String("cancel"))
                progressWindow.Button->click();
            if (stop == QLatin1String("close"))
                progressWindow.close();
        });
        int result = 0;
        if (export80)
            result = form.ExportTextReport(name);
        else
            form.SaveTextReport(TextReport::Simplified);

        QVERIFY(shownModal);
        // After the write the window is hidden again and no longer modal.
        QVERIFY(progressWindow.isHidden());
        QCOMPARE(progressWindow.windowModality(), Qt::NonModal);
        // ExportTextReport returns 1 only when cancelled. SaveTextReport returns nothing, so
        // `result` stays 0 in its case.
        QCOMPARE(result, export80 && cancel ? 1 : 0);
        if (cancel) {
            QCOMPARE(fileBytes(name), QByteArray("old"));
            // The filter "r.txt*" also matches any file named after r.txt, so the test checks that
            // no partial file is left.
            QCOMPARE(QDir(bench.dir.path()).entryList({QStringLiteral("r.txt*")}, QDir::Files),
                     QStringList{QStringLiteral("r.txt")});
            QCOMPARE(prompts->asked.last().kind, Prompt::Kind::Information);
            QCOMPARE(prompts->asked.last().text,
                     QStringLiteral("Zapis raportu przerwano. Plik '%1' nie został zapisany.")
                         .arg(name));
            return;
        }
        const QByteArray bytes = fileBytes(name);
        if (export80) {
            // In the 80-column export each weld's line holds its date and time once.
            QCOMPARE(bytes.count("|05-03-2019|14:07|"), Welds);
        } else {
            QCOMPARE(prompts->asked.last().text, TxtReportSavedOpenIt.text(0));
            // CR LF count: 5 head lines, one line per weld, the rule and title, 3 legend codes and
            // the closing rule.
            QCOMPARE(bytes.count("\r\n"), 5 + Welds + 2 + 3 + 1);
        }
    }

    // Clear screen's save answered with the export: a cancelled export
    // leaves the table on screen and unsaved.
    void cancelledExportKeepsTheTableOnClearScreen()
    {
        MainWindowBench bench;
        ScriptedPrompts *prompts = bench.asked;
        TMForm &form = *bench.window;
        TFPobieranieDanych progressWindow;
        loadLargeTable(form, progressWindow, 25000);
        // With unsaved data, clearing the screen first asks whether to save it.
        form.DataModified = true;
        const QString name = bench.path(QStringLiteral("r.txt"));
        prompts->answers = {Prompt::Yes}; // save the data first
        prompts->files = {name};
        // The click is queued before the export starts, so it cancels the export from inside its
        // event loop.
        QTimer::singleShot(0, progressWindow.Button, &QPushButton::click);
        form.Wyczyekran1Click();
        QVERIFY(!QFile::exists(name));
        QCOMPARE(prompts->asked.last().kind, Prompt::Kind::Information);
        QVERIFY(!form.Grid->isHidden());
        // The table is still there with its header and all 25,000 welds, and it still counts as
        // unsaved.
        QCOMPARE(form.Grid->cellsData().rowCount(), 25001);
        QVERIFY(form.DataModified);
    }

    // The 80-column export: the question names the file it will write.
    void exportAsksAboutTheNameItWrites_data()
    {
        QTest::addColumn<Prompt::Button>("answer");
        QTest::addColumn<int>("result");
        // "No" keeps the old file and gives result 1. "Yes" writes it and gives 0.
        QTest::newRow("No") << Prompt::No << 1;
        QTest::newRow("Yes") << Prompt::Yes << 0;
    }
    void exportAsksAboutTheNameItWrites()
    {
        QFETCH(Prompt::Button, answer);
        QFETCH(int, result);
        MainWindowBench bench;
        ScriptedPrompts *prompts = bench.asked;
        const QTemporaryDir &dir = bench.dir;
        const QString target = dir.filePath(QStringLiteral("report.txt"));
        writeFile(target, "old");
        prompts->answers = {answer};
        TMForm &form = *bench.window;
        loadTable(form);
        // The name is given without ".txt", yet the question and the write both use report.txt.
        QCOMPARE(form.ExportTextReport(dir.filePath(QStringLiteral("report"))), result);
        QCOMPARE(prompts->asked.size(), 1);
        QCOMPARE(prompts->asked[0].text,
                 QStringLiteral("Plik: '%1' już istnieje. Zastąpić ten plik?").arg(target));
        QCOMPARE(fileBytes(target) == "old", result == 1);
    }

    // The first export fixes the template language; the full table is
    // written while the filtered one is shown.
    void exportLanguageAndTable()
    {
        MainWindowBench bench;
        ScriptedPrompts *prompts = bench.asked;
        const QTemporaryDir &dir = bench.dir;
        TMForm &form = *bench.window;
        loadTable(form);
        showFiltered(form, 3);
        form.ExportHeaderText1 = QStringLiteral("Budowa");
        form.UiLanguage = 1;
        // -1 means no report language has been fixed yet. The first export takes UiLanguage (1),
        // and later exports keep it even after UiLanguage changes.
        QCOMPARE(form.ReportLanguage, -1);
        QCOMPARE(form.ExportTextReport(dir.filePath(QStringLiteral("a.txt"))), 0);
        QCOMPARE(form.ReportLanguage, 1);
        form.UiLanguage = 0;
        QCOMPARE(form.ExportTextReport(dir.filePath(QStringLiteral("b"))), 0);
        QCOMPARE(form.ReportLanguage, 1);

        FixedWidthExport::TableReport expected;
        // The expected bytes come from Grid, not from the filtered table that is on screen.
        expected.grid = &form.Grid->cellsData();
        expected.dataKind = QStringLiteral("DAT");
        expected.templateSet = FixedWidthExport::English;
        expected.identification = QStringLiteral("YJ90BSC 0123");
        expected.headerText1 = QStringLiteral("Budowa");
        const QByteArray bytes = FixedWidthExport::tableReportBytes(expected);
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("a.txt"))), bytes);
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("b.txt"))), bytes);
        // The English template prints "Construction site ID:" twice, and headerText1 is set for
        // it.
        QCOMPARE(bytes.count("Construction site ID:"), 2);
        QVERIFY(prompts->asked.isEmpty());
    }

    // With nothing shown the table is written.
    void exportWithNothingShown()
    {
        MainWindowBench bench;
        ScriptedPrompts *prompts = bench.asked;
        const QTemporaryDir &dir = bench.dir;
        TMForm &form = *bench.window;
        loadTable(form);
        form.Grid->hide();
        QCOMPARE(form.ExportTextReport(dir.filePath(QStringLiteral("w"))), 0);
        // With nothing shown, Grid's welds are still written. Weld 3 (Ola) appears in the file.
        QVERIFY(fileBytes(dir.filePath(QStringLiteral("w.txt")))
                    .contains("|05-03-2019|14:07|Ola|   3|"));
        QVERIFY(prompts->asked.isEmpty());
    }

    // With the text view shown its lines are written, each with a blank.
    void exportOfTheTextView()
    {
        MainWindowBench bench;
        ScriptedPrompts *prompts = bench.asked;
        const QTemporaryDir &dir = bench.dir;
        TMForm &form = *bench.window;
        loadTable(form);
        form.Grid->hide();
        form.Pulpit->setPlainText(QStringLiteral("RAPORT\nŁódź"));
        form.Pulpit->show();
        QCOMPARE(form.ExportTextReport(dir.filePath(QStringLiteral("t"))), 0);
        // Each text-view line gets a trailing blank and CR LF, and is encoded in a single-byte
        // code page: Ł is A3, ó is F3 and ź is 9F.
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("t.txt"))), QByteArray("RAPORT \r\n\xA3\xF3"
                                                                              "d\x9F \r\n"));
        QVERIFY(prompts->asked.isEmpty());
    }

    // An .htm file is written only while the weld table itself is shown.
    void htmlOnlyFromTheWeldTable_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("result");
        QTest::newRow("weld table") << "table" << 0;
        QTest::newRow("filtered table") << "filtered" << 1;
        QTest::newRow("text view") << "text" << 1;
        QTest::newRow("nothing") << "nothing" << 1;
    }
    void htmlOnlyFromTheWeldTable()
    {
        QFETCH(QString, shown);
        QFETCH(int, result);
        QTemporaryDir dir;
        ScriptedPrompts *prompts = nullptr;
        // Without a bench the prompts are installed directly, and the guard is kept for the whole
        // test.
        const auto guard = ScriptedPrompts::install(prompts);
        TMForm form;
        loadTable(form);
        if (shown == "filtered")
            showFiltered(form, 3);
        if (shown == "text" || shown == "nothing")
            form.Grid->hide();
        if (shown == "text") {
            form.Pulpit->setPlainText(QStringLiteral("RAPORT"));
            form.Pulpit->show();
        }
        form.UiLanguage = 1;
        const QString name = dir.filePath(QStringLiteral("t.htm"));
        // Only the weld table itself gives an .htm file. Every other case gives 1, creates no file
        // and asks one question.
        QCOMPARE(form.ExportTextReport(name), result);
        QCOMPARE(QFile::exists(name), result == 0);
        if (result == 0) {
            QVERIFY(prompts->asked.isEmpty());
            QVERIFY(fileBytes(name).contains("|05-03-2019|14:07|Ola|   3|"));
            return;
        }
        QCOMPARE(prompts->asked.size(), 1);
        QCOMPARE(prompts->asked[0].text,
                 QStringLiteral(
                     "This type of data cannot be saved as an HTML (*.htm) file. Save it as a "
                     "text file (*.txt) !"));
    }

    // Only the program's own temporary file is written over unasked.
    void temporaryFile()
    {
        MainWindowBench bench;
        ScriptedPrompts *prompts = bench.asked;
        const QTemporaryDir &dir = bench.dir;
        // The same file name in the working folder and in the temporary folder: only the first
        // counts as the program's own file.
        const QString own = QDir(Paths::workingFolder()).filePath(QStringLiteral("~tmp.html"));
        const QString other = dir.filePath(QStringLiteral("~tmp.html"));
        writeFile(own, "old");
        writeFile(other, "old");
        prompts->answers = {Prompt::No};
        TMForm &form = *bench.window;
        loadTable(form);
        QCOMPARE(form.ExportTextReport(own), 0);
        QVERIFY(prompts->asked.isEmpty());
        // The own file is replaced without a question and starts with the Polish template's title.
        QVERIFY(fileBytes(own).startsWith("                         WYKAZ ZGRZEWOW"));
        QCOMPARE(form.ExportTextReport(other), 1);
        QCOMPARE(prompts->asked.size(), 1);
        QCOMPARE(fileBytes(other), QByteArray("old"));
        // The own file lies outside the temporary folder, so the test removes it itself.
        QFile::remove(own);
    }

    void exportFileNotCreatable()
    {
        MainWindowBench bench;
        ScriptedPrompts *prompts = bench.asked;
        const QTemporaryDir &dir = bench.dir;
        TMForm &form = *bench.window;
        loadTable(form);
        // A missing folder path cannot be opened: the result is 1 and one error message is shown.
        QCOMPARE(form.ExportTextReport(dir.filePath(QStringLiteral("no/such/folder/r.txt"))), 1);
        QCOMPARE(prompts->asked.size(), 1);
        QCOMPARE(prompts->asked[0].kind, Prompt::Kind::Error);
        QCOMPARE(prompts->asked[0].text, QStringLiteral("Błąd otwierania pliku do zapisu!"));
    }
};

// These tests create windows and widgets, so they need a full application rather than a GUI-less
// one.
QTEST_MAIN(TestTextReportCommands)
#include "tst_textreportcommands.moc"
