// Every command a person can reach while the main window's transfer runs:
// the weld download with its series and the recovery on the simulated welder
// behind a pseudo-terminal (the window works while they wait), the welder's
// full and basic text reports on the welder in memory (their lines stream in
// tick by tick on the manual clock). Each command is either refused with a
// message (or disabled), or asks and stops the transfer first; no weld or
// line is lost, invented, or put into another document, and what is saved
// of a stopped transfer says how much of it came.

#include "WelderBench.h"
#include "link/LinkInputWatch.h"
#include "platform/Paths.h"
#include "records/ReportFile.h"
#include "records/StringGrid.h"
#include "weldersim/WeldData.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace welderbench;
using weldersim::SimulatorOptions;

namespace {

const QString StillSending =
    "The welder is still sending data. Wait until it has finished and try again.";
constexpr int Welds = 24;

Clock::ManualClock &manualClock()
{
    return static_cast<Clock::ManualClock &>(Clock::source());
}

QStringList questionTexts(const ScriptedPrompts &prompts)
{
    QStringList out;
    for (const auto &a : prompts.asked)
        out << a.text;
    return out;
}

QString workFile(const QString &name)
{
    const QString path = QDir(Paths::workingFolder()).filePath(name);
    QFile::remove(path);
    return path;
}

// A text file of the user's own, which Open would show.
QString usersTextFile()
{
    const QString path = workFile("mine.txt");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("MY OWN NOTES\r\n");
    return path;
}

// What a command did when it was reached: whether it could be used at all,
// and the questions and file dialogs it brought.
struct Reached {
    bool enabled = true;
    qsizetype askedBefore = 0;
    qsizetype filesBefore = 0;
};

// The command `command` of the main window, as a person reaches it. Exit and
// the window's close are answered by the caller's script.
Reached reach(WindowBench &bench, const QString &command, bool report)
{
    TMForm &form = *bench.form;
    Reached r;
    r.askedBefore = bench.prompts->asked.size();
    r.filesBefore = bench.prompts->fileTitles.size();
    QAction *action = nullptr;
    if (command == "exit") {
        action = form.Wyjcie1;
    } else if (command == "window's close") {
        QCloseEvent close;
        QApplication::sendEvent(&form, &close);
        return r;
    } else if (command == "open") {
        action = form.Otwrz1;
    } else if (command == "clear screen") {
        action = form.Wyczyekran1;
    } else if (command == "save as") {
        action = form.Zapiszjako1;
    } else if (command == "PL/EN") {
        form.SBPolski->click();
        return r;
    } else if (command == "second transfer") {
        action = report ? form.Pobierzzgrzewydotabeli1 : form.Pobierzraportpeny1;
    } else if (command == "erase") {
        action = form.Wyczypamiczgrzewarki1;
    } else if (command == "connect") {
        action = form.Poczzezgrzewark1;
    }
    r.enabled = action->isEnabled();
    action->trigger();
    return r;
}

// Refused: nothing was asked but the message that says why (a disabled
// command does nothing at all), and no file dialog opened.
void checkRefused(const WindowBench &bench, const Reached &r)
{
    const QStringList asked = questionTexts(*bench.prompts).mid(r.askedBefore);
    if (r.enabled)
        QCOMPARE(asked, QStringList{StillSending});
    else
        QCOMPARE(asked, QStringList());
    QCOMPARE(bench.prompts->fileTitles.size(), r.filesBefore);
}

// The welds of the table are the welder's first `count`, in order, none twice.
void checkTableHoldsFirstWelds(const StringGrid &grid, const QList<weldersim::WeldRecord> &welds,
                               int count)
{
    QCOMPARE(grid.rowCount(), count + 1);
    for (int row = 1; row <= count; ++row)
        QCOMPARE(grid.cell(0, row), QString::fromLatin1(welds[row - 1].line.left(4)));
}

} // namespace

class TestCommandsMidTransfer : public QObject {
    Q_OBJECT

    static void addPairs(const QStringList &transfers)
    {
        QTest::addColumn<QString>("transfer");
        QTest::addColumn<QString>("command");
        for (const QString &transfer : transfers)
            for (const char *command : {"exit", "window's close", "open", "clear screen", "save as",
                                        "PL/EN", "second transfer", "erase", "connect"})
                QTest::newRow(qPrintable(transfer + ", " + command))
                    << transfer << QString(command);
    }

private slots:
    // ---- The download with its series and the recovery ----
    //
    // Exit is answered Yes (stop, then save): the table keeps the welds that
    // came, the save question and the event log say how many of how many,
    // the file holds them and the window closes. The window's close is
    // answered No: the transfer runs to its end. Every other command is
    // refused, and the table comes whole.

    void tableTransfer_data() { addPairs({"download with series", "recovery"}); }
    void tableTransfer()
    {
        QFETCH(QString, transfer);
        QFETCH(QString, command);
        const bool download = transfer == "download with series";
        Bench bench;
        SimulatorOptions o;
        o.welds = Welds;
        QVERIFY(bench.startWelder(o));
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.WeldSlotCount = 4000;
        form.ApplyLanguageTexts();
        QSignalSpy closed(&form, &TMForm::mainWindowClosed);
        const QString saved = workFile("stopped.dat");
        bench.prompts->files = {usersTextFile()};

        if (!download)
            bench.prompts->answers.push_back(Prompt::Yes); // the recovery's question
        if (command == "exit") {
            bench.prompts->answers.push_back(Prompt::Yes); // stop it and exit
            bench.prompts->answers.push_back(Prompt::Yes); // save the welds that came
            bench.prompts->files = {saved};
        } else if (command == "window's close") {
            bench.prompts->answers.push_back(Prompt::No); // keep it running
        }
        Reached reached;
        bool done = false;
        whenReady([&] { return form.Grid->rowCount() >= 5 && form.exchangeLock().active(); },
                  [&] {
                      reached = reach(bench, command, false);
                      done = true;
                  });
        if (download) {
            answerStartDialog(true);
            form.SBPobierzZgrzewyDoTabeliClick();
        } else {
            form.SBOdzyskajZgrzewyClick();
        }
        QVERIFY(done);
        QVERIFY(!form.exchangeLock().active());
        const auto welds = bench.sim->welds();
        const QStringList asked = questionTexts(*bench.prompts).mid(reached.askedBefore);
        // What a recovery tells at its end (the slot after the last weld is empty).
        const QString recovered = "Welds successfuly uploaded: 24  ,empty or faulty records: 1";

        if (command == "exit") {
            const int stored = form.Grid->rowCount() - 1;
            QVERIFY2(stored >= 3 && stored < Welds, qPrintable(QString::number(stored)));
            checkTableHoldsFirstWelds(*form.Grid, welds, stored);
            QCOMPARE(asked.size(), 2);
            const QString partial =
                download ? QString("%1 of 24 welds were downloaded. The download was cancelled.")
                               .arg(stored)
                         : QString("%1 of 4000 memory slots were read. The recovery was "
                                   "cancelled.\nWelds successfuly uploaded: %1")
                               .arg(stored);
            // Asked while the weld records came (before the series).
            const QRegularExpression stopQuestion(
                download ? "^A download is running: \\d+ of 24 welds and the measurement series "
                           "of 0 of them so far\\. Stop it and exit\\?$"
                         : "^A recovery is running: \\d+ of 4000 memory slots read so far\\. "
                           "Stop it and exit\\?$");
            QVERIFY2(stopQuestion.match(asked[0]).hasMatch(), qPrintable(asked[0]));
            QCOMPARE(asked[1], partial + "\n\nDo you want to save changes?");
            QCOMPARE(closed.size(), 1);
            const ReportFileContents file = ReadReportFile(saved);
            QCOMPARE(file.error, RecordFileError::None);
            QCOMPARE(file.recordCount, stored);
            for (int row = 1; row <= stored; ++row)
                QCOMPARE(file.grid.cell(0, row), form.Grid->cell(0, row));
            const QString log = bench.eventLog().join('\n');
            QVERIFY2(log.contains("Saved " + saved
                                  + ", a partial table: " + QString(partial).replace('\n', ' ')),
                     qPrintable(log));
            return;
        }

        QCOMPARE(closed.size(), 0);
        QVERIFY(!form.Grid->isHidden());
        checkTableHoldsFirstWelds(*form.Grid, welds, Welds);
        if (download)
            QVERIFY(!form.Grid->cell(37, Welds).isEmpty()); // the series came too
        if (command == "window's close") {
            QCOMPARE(asked.size(), download ? 1 : 2);
            QVERIFY(asked[0].endsWith("so far. Stop it and exit?"));
            if (!download)
                QCOMPARE(asked[1], recovered);
        } else if (command == "PL/EN") {
            QCOMPARE(form.UiLanguage, 0);
            QCOMPARE(asked.size(), download ? 0 : 1); // the recovery's result, in Polish
        } else {
            // The message comes first; the recovery's own result follows.
            QStringList expected = reached.enabled ? QStringList{StillSending} : QStringList();
            if (!download)
                expected << recovered;
            QCOMPARE(asked, expected);
            QCOMPARE(bench.prompts->fileTitles.size(), reached.filesBefore);
            QCOMPARE(bench.sim->storedWelds(), Welds);
        }
    }

    // ---- The welder's text reports ----
    //
    // Exit is answered Yes (stop, then save): the file holds the lines that
    // came and ends with the line that says the report stopped; what the
    // welder still sends goes nowhere. The window's close is answered No:
    // the report comes whole. Open, Clear screen, Save as, another transfer,
    // the erase and the search are refused with the message the transfers
    // give, and the report comes whole into the text view, which shows
    // nothing else; the language switch is done and changes none of it.

    void reportStream_data() { addPairs({"full report", "basic report"}); }
    void reportStream()
    {
        QFETCH(QString, transfer);
        QFETCH(QString, command);
        const bool full = transfer == "full report";
        SimulatorOptions o;
        o.welds = Welds;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.ApplyLanguageTexts();
        QSignalSpy closed(&form, &TMForm::mainWindowClosed);
        const QString saved = workFile("stopped.txt");
        bench.prompts->files = {usersTextFile()};

        full ? form.SBPobierzRapPelnyClick() : form.SBPobierzRapUproszczonyClick();
        const auto welds = bench.sim().welds();
        const QStringList report =
            decoded(full ? weldersim::FullReport(welds) : weldersim::SimplifiedReport(welds));
        // Some of it has come, in the middle of a line.
        for (int i = 0; i < 400 && textViewLines(form.Pulpit).size() < 6; ++i) {
            manualClock().advance(1);
            form.USARTTimer();
        }
        QVERIFY(bench.sim().outputPending());
        QVERIFY(form.ReportStreamRunning());

        if (command == "exit") {
            bench.prompts->answers = {Prompt::Yes, Prompt::Yes};
            bench.prompts->files = {saved};
        } else if (command == "window's close") {
            bench.prompts->answers = {Prompt::No};
        }
        const Reached reached = reach(bench, command, true);
        const QStringList asked = questionTexts(*bench.prompts).mid(reached.askedBefore);

        if (command == "exit") {
            QCOMPARE(asked.size(), 2);
            QVERIFY2(asked[0].startsWith(
                         QString("The welder is still sending its report of 24 welds: ")),
                     qPrintable(asked[0]));
            QVERIFY(asked[0].endsWith(" lines so far. Stop taking it and exit?"));
            QCOMPARE(asked[1], QString("Do you want to save changes?"));
            QCOMPARE(closed.size(), 1);
            const QStringList shown = textViewLines(form.Pulpit);
            QCOMPARE(shown.last(), QString("--- The report stopped before its end ---"));
            const QStringList came = shown.mid(0, shown.size() - 1);
            QVERIFY(came.size() >= 6 && came.size() < report.size());
            QCOMPARE(came.mid(0, came.size() - 1), report.mid(0, came.size() - 1));
            QVERIFY(report[came.size() - 1].startsWith(came.last()));
            QFile file(saved);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(Cp1250::decode(file.readAll()), shown.join("\r\n") + "\r\n");
            // The rest of the report goes nowhere.
            runStream(bench);
            QCOMPARE(textViewLines(form.Pulpit), shown);
            return;
        }

        runStream(bench);
        QCOMPARE(closed.size(), 0);
        QVERIFY(!form.Pulpit->isHidden());
        QCOMPARE(textViewLines(form.Pulpit), report);
        QCOMPARE(bench.sim().storedWelds(), Welds);
        // Nothing but the report was asked of the welder.
        QCOMPARE(bench.sim().commands(), (QStringList{"F", full ? "C1" : "C2"}));
        if (command == "window's close") {
            QCOMPARE(asked.size(), 1);
            QVERIFY(asked[0].endsWith(" lines so far. Stop taking it and exit?"));
        } else if (command == "PL/EN") {
            QCOMPARE(form.UiLanguage, 0);
            QVERIFY(asked.isEmpty());
        } else {
            checkRefused(bench, reached);
        }
    }

    // Once the report has come whole, the commands work again: Open replaces
    // it (after its save question) and Exit asks only that.
    void commandsWorkOnceTheReportHasCome()
    {
        SimulatorOptions o;
        o.welds = 3;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.SBPobierzRapPelnyClick();
        runStream(bench);
        QVERIFY(form.ReportStreamRunning()); // its last bytes came just now
        manualClock().advance(TMForm::StreamQuietMs);
        QVERIFY(!form.ReportStreamRunning());
        bench.prompts->files = {usersTextFile()};
        bench.prompts->answers = {Prompt::No};
        form.Otwrz1->trigger();
        QCOMPARE(questionTexts(*bench.prompts), QStringList{"Do you want to save changes?"});
        QCOMPARE(textViewLines(form.Pulpit), QStringList{"MY OWN NOTES"});
        QVERIFY(form.close());
    }

    // A recovery the user cancels says how far it came, as one cut short does,
    // never a finished count.
    void cancelledRecoverySaysHowFarItCame()
    {
        Bench bench;
        SimulatorOptions o;
        o.welds = Welds;
        QVERIFY(bench.startWelder(o));
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.WeldSlotCount = 4000;
        whenReady([&] { return form.Grid->rowCount() >= 5; },
                  [&] { bench.progress->Button->click(); });
        bench.prompts->answers = {Prompt::Yes};
        form.SBOdzyskajZgrzewyClick();
        const int stored = form.Grid->rowCount() - 1;
        QVERIFY2(stored >= 3 && stored < Welds, qPrintable(QString::number(stored)));
        checkTableHoldsFirstWelds(*form.Grid, bench.sim->welds(), stored);
        QCOMPARE(questionTexts(*bench.prompts).mid(1),
                 QStringList{QString("%1 of 4000 memory slots were read. The recovery was "
                                     "cancelled.\nWelds successfuly uploaded: %1")
                                 .arg(stored)});
        // The table counts as partial until something replaces it.
        bench.prompts->answers = {Prompt::Cancel};
        QVERIFY(!form.close());
        QVERIFY(questionTexts(*bench.prompts)
                    .last()
                    .startsWith(QString("%1 of 4000 memory slots were read.").arg(stored)));
    }
};

QTEST_MAIN(TestCommandsMidTransfer)
#include "tst_commandsmidtransfer.moc"
