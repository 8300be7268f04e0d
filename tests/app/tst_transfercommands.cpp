// The text reports, the erase and the recovery of deleted welds through the
// main window's handlers, against the simulated welder in memory on a manual
// clock: the report streams into the text view tick by tick.

#include "WelderBench.h"
#include "app/ServicePanelHost.h"
#include "link/LinkInputWatch.h"
#include "platform/Paths.h"
#include "records/PanelZgrzewu.h"
#include "records/StringGrid.h"
#include "service/PanelSerwis.h"
#include "util/Cp1250.h"
#include "weldersim/WeldData.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace welderbench;
using weldersim::SimulatorOptions;

namespace {

Clock::ManualClock &manualClock()
{
    return static_cast<Clock::ManualClock &>(Clock::source());
}

QString dumpPath()
{
    return QDir(Paths::workingFolder()).filePath(QStringLiteral("dump.txt"));
}

QStringList questionTexts(const ScriptedPrompts &prompts)
{
    QStringList out;
    for (const auto &a : prompts.asked)
        out << a.text;
    return out;
}

} // namespace

class TestTransferCommands : public QObject {
    Q_OBJECT

private slots:
    void init() { QFile::remove(dumpPath()); }

    // ---- Text reports ----

    void reportStreamsIntoTheTextView_data()
    {
        QTest::addColumn<bool>("simplified");
        QTest::addColumn<bool>("split");
        QTest::newRow("simplified") << true << false;
        QTest::newRow("full") << false << false;
        QTest::newRow("simplified, replies in pieces") << true << true;
        QTest::newRow("full, replies in pieces") << false << true;
    }
    void reportStreamsIntoTheTextView()
    {
        QFETCH(bool, simplified);
        QFETCH(bool, split);
        SimulatorOptions o;
        o.welds = 12;
        o.splitReplies = split;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.ResetWeldTable("DAT");
        form.Grid->setRowCount(5);
        form.TextStream.Reset();

        simplified ? form.SBPobierzRapUproszczonyClick() : form.SBPobierzRapPelnyClick();
        QCOMPARE(bench.sim().commands(), (QStringList{"F", simplified ? "C2" : "C1"}));
        QVERIFY(!form.Pulpit->isHidden());
        QVERIFY(form.Grid->isHidden());
        QVERIFY(form.StringGridFiltr->isHidden());
        QCOMPARE(form.DataKind, QString("TXT"));
        QVERIFY(form.ButtonZapiszPlik->isEnabled());
        QCOMPARE(form.Grid->rowCount(), simplified ? 5 : 2);

        const int ticks = runStream(bench);
        QVERIFY(ticks > 2); // the report came over several ticks
        const auto welds = bench.sim().welds();
        QCOMPARE(textViewLines(form.Pulpit), decoded(simplified ? weldersim::SimplifiedReport(welds)
                                                                : weldersim::FullReport(welds)));
        QVERIFY(!form.TextStreamActive);
        QVERIFY(bench.prompts->asked.isEmpty());
        QVERIFY(!form.DataModified);
    }

    // While lines stream in, the protocol commands are off; a line split
    // between ticks arrives whole in the tick of its CR LF.
    void streamKeepsAnUnfinishedLineForTheNextTick()
    {
        SimulatorOptions o;
        o.welds = 1;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.SBPobierzRapUproszczonyClick();
        const QByteArray first = weldersim::SimplifiedReport(bench.sim().welds()).first();
        // Advance until part of the first line, but not its end, is on the line.
        const int byteMs = 1; // 115200 baud: about 11 bytes a millisecond
        manualClock().advance(quint64(byteMs));
        form.USARTTimer();
        QVERIFY(form.TextStreamActive);
        QVERIFY(form.Pulpit->document()->isEmpty());
        QVERIFY(!form.GenerujProtokolButton->isEnabled());
        QVERIFY(first.startsWith(form.TextStream.PendingText()));
        runStream(bench);
        QCOMPARE(textViewLines(form.Pulpit).first(), Cp1250::decode(first));
    }

    // A command that talks to the welder while its report is still streaming
    // in would take the report's lines for its replies (a download made rows
    // of them). It waits for the stream to end: nothing is sent, the user is
    // told, and the report arrives whole.
    void commandsWaitWhileTheReportStreams_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("firstSent");
        QTest::newRow("download") << "download"
                                  << "VZR";
        QTest::newRow("recovery") << "recovery"
                                  << "VZR";
        QTest::newRow("full report") << "full report"
                                     << "F";
        QTest::newRow("erase") << "erase"
                               << "ERASE";
    }
    void commandsWaitWhileTheReportStreams()
    {
        QFETCH(QString, command);
        QFETCH(QString, firstSent);
        SimulatorOptions o;
        o.welds = 40;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.SBPobierzRapUproszczonyClick();
        manualClock().advance(20);
        form.USARTTimer();
        QVERIFY(bench.sim().outputPending());
        const QStringList sentBefore = bench.sim().commands();

        // The report on screen is in no file: the transfers that replace it
        // ask first, and No lets it go.
        const auto run = [&] {
            if (command == "download") {
                answerStartDialog(false);
                bench.prompts->answers = {Prompt::No};
                form.SBPobierzZgrzewyDoTabeliClick();
            } else if (command == "recovery") {
                bench.prompts->answers = {Prompt::Yes, Prompt::No};
                form.SBOdzyskajZgrzewyClick();
            } else if (command == "full report") {
                bench.prompts->answers = {Prompt::No};
                form.SBPobierzRapPelnyClick();
            } else {
                bench.prompts->answers = {Prompt::Yes};
                form.SBUsunZgrzewyClick();
            }
        };
        run();
        QCOMPARE(bench.sim().commands(), sentBefore);
        QCOMPARE(bench.prompts->asked.last().text,
                 QString("The welder is still sending data. Wait until it has finished and try "
                         "again."));
        QCOMPARE(bench.sim().storedWelds(), 40);
        QVERIFY(form.Grid->isHidden());

        runStream(bench);
        QCOMPARE(textViewLines(form.Pulpit),
                 decoded(weldersim::SimplifiedReport(bench.sim().welds())));

        // Once the line has been quiet a while, the command goes ahead.
        manualClock().advance(1000);
        form.USARTTimer();
        bench.prompts->asked.clear();
        run();
        QVERIFY(bench.sim().commands().size() > sentBefore.size());
        QCOMPARE(bench.sim().commands().at(sentBefore.size()), firstSent);
    }

    // While the service panel is shown its monitor reads the link: the
    // stream receiver leaves what is waiting alone.
    void servicePanelTakesTheLinkFromTheStream()
    {
        SimulatorOptions o;
        o.welds = 2;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.SBPobierzRapUproszczonyClick();
        auto *panel = new TPanelSerwisowy(std::make_unique<MainWindowPanelHost>(form), &form);
        panel->setWindowFlag(Qt::Window);
        panel->show();
        manualClock().advance(200);
        const int waiting = bench.welder->BytesAvailable();
        QVERIFY(waiting > 0);
        form.USARTTimer();
        QCOMPARE(bench.welder->BytesAvailable(), waiting);
        QVERIFY(form.Pulpit->document()->isEmpty());
        panel->hide();
        runStream(bench);
        QVERIFY(!form.Pulpit->document()->isEmpty());
    }

    void unsavedDataAreOfferedBeforeTheReport()
    {
        MemoryBench bench;
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.ResetWeldTable("DAT");
        form.Grid->setCell(3, 1, "mine");
        form.DataModified = true;

        // Yes, and the save dialog cancelled: nothing happens.
        bench.prompts->answers = {Prompt::Yes};
        form.SBPobierzRapPelnyClick();
        QCOMPARE(questionTexts(*bench.prompts),
                 QStringList{"Before connecting to the welder data window must be closed.Save "
                             "data to a file?"});
        QVERIFY(bench.sim().commands().isEmpty());
        QVERIFY(!form.Grid->isHidden());
        QCOMPARE(form.Grid->cell(3, 1), QString("mine"));

        // No: the report goes ahead. The filtered copy on screen is asked
        // about as the table is.
        form.Grid->hide();
        form.StringGridFiltr->show();
        bench.prompts->asked.clear();
        bench.prompts->answers = {Prompt::No};
        form.SBPobierzRapPelnyClick();
        QCOMPARE(bench.prompts->asked.size(), 1);
        QCOMPARE(bench.sim().commands(), (QStringList{"F", "C1"}));
        QVERIFY(form.Grid->isHidden());
        // The user chose to let the table go: nothing is left unsaved.
        QVERIFY(!form.HoldsUnsavedData());
    }

    // Welds that came from the welder are in no file: a text report asks
    // before it replaces them, and replaces nothing when the welder holds no
    // welds (here after the erase), so No keeps every weld. Closing asks too.
    void downloadEraseThenReportKeepsTheWelds()
    {
        SimulatorOptions o;
        o.welds = 5;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        const QString fifth = QString::fromLatin1(bench.sim().welds()[4].line.left(4));
        answerStartDialog(false);
        form.SBPobierzZgrzewyDoTabeliClick();
        QCOMPARE(form.Grid->rowCount(), 6);
        QVERIFY(form.HoldsUnsavedData());
        QCOMPARE(form.windowTitle(), WindowTitleText());
        bench.prompts->answers = {Prompt::Yes};
        form.SBUsunZgrzewyClick();
        QCOMPARE(questionTexts(*bench.prompts).last(), QString("Welder's memory erased!"));

        bench.prompts->asked.clear();
        bench.prompts->answers = {Prompt::No};
        form.SBPobierzRapPelnyClick();
        QCOMPARE(questionTexts(*bench.prompts),
                 (QStringList{"Before connecting to the welder data window must be closed.Save "
                              "data to a file?",
                              "Welder memory is empty!"}));
        QVERIFY(!form.Grid->isHidden());
        QVERIFY(form.Pulpit->isHidden());
        QCOMPARE(form.Grid->rowCount(), 6);
        QCOMPARE(form.Grid->cell(0, 5), fifth);
        QVERIFY(form.HoldsUnsavedData());

        bench.prompts->answers = {Prompt::Cancel};
        bool canClose = true;
        form.FormCloseQuery(canClose);
        QVERIFY(!canClose);
    }

    // A text report exists only on screen once the welder's memory is erased:
    // it counts as unsaved, Exit asks, and Yes writes it.
    void reportFromTheWelderIsOfferedForSaving_data()
    {
        QTest::addColumn<bool>("simplified");
        QTest::newRow("simplified") << true;
        QTest::newRow("full") << false;
    }
    void reportFromTheWelderIsOfferedForSaving()
    {
        QFETCH(bool, simplified);
        SimulatorOptions o;
        o.welds = 4;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.TextStream.Reset();
        QVERIFY(!form.Zapiszjako1->isEnabled());
        simplified ? form.SBPobierzRapUproszczonyClick() : form.SBPobierzRapPelnyClick();
        runStream(bench);
        const auto welds = bench.sim().welds();
        const QList<QByteArray> report =
            simplified ? weldersim::SimplifiedReport(welds) : weldersim::FullReport(welds);
        QCOMPARE(textViewLines(form.Pulpit), decoded(report));
        QVERIFY(form.HoldsUnsavedData());
        // The report is the first thing shown: the menu's Save as works as
        // the disk button does.
        QVERIFY(form.ButtonZapiszPlik->isEnabled());
        QVERIFY(form.Zapiszjako1->isEnabled());
        QVERIFY(form.Drukuj1->isEnabled());

        manualClock().advance(1000); // the line has been quiet a while
        form.USARTTimer();
        bench.prompts->answers = {Prompt::Yes};
        form.SBUsunZgrzewyClick();
        QCOMPARE(questionTexts(*bench.prompts).last(), QString("Welder's memory erased!"));

        bench.prompts->asked.clear();
        bench.prompts->answers = {Prompt::Yes};
        const QString file = QDir(Paths::workingFolder()).filePath("report41.txt");
        QFile::remove(file);
        bench.prompts->files = {file};
        bool canClose = false;
        form.FormCloseQuery(canClose);
        QVERIFY(canClose);
        QCOMPARE(questionTexts(*bench.prompts), QStringList{"Do you want to save changes?"});
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), report.join("\r\n") + "\r\n");
        QVERIFY(!form.HoldsUnsavedData());
        written.remove();
    }

    // Whatever is on screen and in no file (a filtered download, a report
    // from the welder, typed text), every command that replaces or closes it
    // asks first, and the answer that keeps it keeps it as it was shown.
    void nothingUnsavedGoesWithoutAQuestion_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("command");
        for (const char *state : {"filtered welds", "welder report", "typed text"})
            for (const char *command :
                 {"exit", "open", "download", "recovery", "report", "clear screen", "erase, exit"})
                QTest::newRow(QByteArray(state) + ", " + command)
                    << QString(state) << QString(command);
    }
    void nothingUnsavedGoesWithoutAQuestion()
    {
        QFETCH(QString, state);
        QFETCH(QString, command);
        SimulatorOptions o;
        o.welds = 12;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.WeldSlotCount = 20;
        form.TextStream.Reset();
        if (state == "filtered welds") {
            answerStartDialog(false);
            form.SBPobierzZgrzewyDoTabeliClick();
            form.findChild<QCheckBox *>("CheckBoxFiltrOperator")->setChecked(true);
            emit form.findChild<QComboBox *>("ComboOperator")->activated(0);
            QVERIFY(!form.StringGridFiltr->isHidden());
            QVERIFY(form.StringGridFiltr->rowCount() < form.Grid->rowCount());
        } else if (state == "welder report") {
            form.SBPobierzRapPelnyClick();
            runStream(bench);
        } else {
            const QString file = QDir(Paths::workingFolder()).filePath("notes41.txt");
            QFile text(file);
            QVERIFY(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
            text.write("RAPORT\r\n");
            text.close();
            bench.prompts->files = {file};
            form.Otwrz1Click();
            QTest::keyClicks(form.Pulpit, QStringLiteral("typed "));
        }
        manualClock().advance(1000); // the welder has been quiet a while
        form.USARTTimer();
        QVERIFY(form.HoldsUnsavedData());
        const auto shown = [&form] {
            if (!form.Pulpit->isHidden())
                return QStringLiteral("text:") + form.Pulpit->toPlainText();
            const StringGrid *grid = form.ShownGrid();
            return grid ? QStringLiteral("table:%1:%2").arg(grid->rowCount()).arg(grid->cell(0, 1))
                        : QStringLiteral("nothing");
        };
        const QString before = shown();
        bench.prompts->asked.clear();
        bench.prompts->files.clear(); // a save dialog is cancelled

        const QString closeQuestion = "Do you want to save changes?";
        const QString transferQuestion =
            "Before connecting to the welder data window must be closed.Save data to a file?";
        QString question = closeQuestion;
        bool canClose = true;
        if (command == "exit") {
            bench.prompts->answers = {Prompt::Cancel};
            form.FormCloseQuery(canClose);
            QVERIFY(!canClose);
        } else if (command == "open") {
            bench.prompts->answers = {Prompt::Cancel};
            form.Otwrz1Click();
        } else if (command == "download") {
            answerStartDialog(false);
            bench.prompts->answers = {Prompt::Yes};
            form.SBPobierzZgrzewyDoTabeliClick();
            question = transferQuestion;
        } else if (command == "recovery") {
            bench.prompts->answers = {Prompt::Yes, Prompt::Yes};
            form.SBOdzyskajZgrzewyClick();
            question = transferQuestion;
        } else if (command == "report") {
            bench.prompts->answers = {Prompt::Yes};
            form.SBPobierzRapUproszczonyClick();
            question = transferQuestion;
        } else if (command == "clear screen") {
            bench.prompts->answers = {Prompt::Cancel};
            form.Wyczyekran1Click();
            question = "Save data to the file?";
        } else {
            bench.prompts->answers = {Prompt::Yes, Prompt::Cancel};
            form.SBUsunZgrzewyClick();
            form.FormCloseQuery(canClose);
            QVERIFY(!canClose);
        }
        QVERIFY2(questionTexts(*bench.prompts).contains(question),
                 qPrintable(questionTexts(*bench.prompts).join(" | ")));
        QVERIFY(form.HoldsUnsavedData());
        QCOMPARE(shown(), before);
    }

    // A report that stops in the middle of a line: the unfinished line is
    // shown, and the last line says the report stopped before its end. A
    // line whose CR came without its LF is shown once, with no empty line.
    void stoppedReportShowsItsUnfinishedLine_data()
    {
        QTest::addColumn<int>("cut");   // bytes of the second line that came
        QTest::addColumn<int>("shown"); // characters of it shown
        const auto welds = weldersim::GenerateWelds(3, SimulatorOptions().seed);
        const int second = int(weldersim::SimplifiedReport(welds)[1].size());
        QTest::newRow("in the middle of a line") << 10 << 10;
        QTest::newRow("after its CR") << second + 1 << second;
    }
    void stoppedReportShowsItsUnfinishedLine()
    {
        QFETCH(int, cut);
        QFETCH(int, shown);
        SimulatorOptions o;
        o.welds = 3;
        QByteArray whole;
        for (const QByteArray &line :
             weldersim::SimplifiedReport(weldersim::GenerateWelds(3, o.seed)))
            whole += line + "\r\n";
        const qsizetype secondLine = whole.indexOf("\r\n") + 2;
        o.cutReportAfter = int(secondLine + cut);
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.SBPobierzRapUproszczonyClick();
        runStream(bench);
        const QStringList first =
            decoded(weldersim::SimplifiedReport(bench.sim().welds()).mid(0, 2));
        QCOMPARE(textViewLines(form.Pulpit), first.mid(0, 1)); // the second is unfinished
        manualClock().advance(quint64(TMForm::StreamStoppedMs));
        form.USARTTimer();
        QCOMPARE(textViewLines(form.Pulpit),
                 (QStringList{first[0], first[1].left(shown),
                              "--- The report stopped before its end ---"}));
        QVERIFY(form.TextStream.PendingText().isEmpty());
        QVERIFY(form.HoldsUnsavedData()); // the welder's text is in no file yet
    }

    void reportWithoutCountOrWelds()
    {
        {
            SimulatorOptions o;
            o.welds = 0;
            MemoryBench bench(o);
            QVERIFY(bench.connectDirectly());
            bench.form->SBPobierzRapUproszczonyClick();
            QCOMPARE(questionTexts(*bench.prompts), QStringList{"Welder memory is empty!"});
            QCOMPARE(bench.sim().commands(), QStringList{"F"});
        }
        {
            SimulatorOptions o;
            o.welds = 3;
            o.delayedFrames = {1};
            o.delayMs = 5000; // the count comes far too late
            MemoryBench bench(o);
            QVERIFY(bench.connectDirectly());
            bench.form->TimerStatusPolaczenia->stop();
            const quint64 before = manualClock().waited();
            bench.form->SBPobierzRapPelnyClick();
            QVERIFY(bench.prompts->asked.isEmpty());
            QCOMPARE(bench.sim().commands(), QStringList{"F"});
            // The red no-reply display was shown (its 2000 ms on the clock).
            QVERIFY(manualClock().waited() - before >= 2000);
            QVERIFY(bench.progress->isHidden());
            QVERIFY(bench.form->TimerStatusPolaczenia->isActive());
            // What was on screen stays; the status says the welder is silent.
            QVERIFY(bench.form->Pulpit->isHidden());
            QCOMPARE(bench.form->statusText(0), QString("Welder is not responding"));
        }
    }

    void notConnectedDoesNothing()
    {
        MemoryBench bench;
        bench.form->SBPobierzRapPelnyClick();
        bench.form->SBUsunZgrzewyClick();
        QVERIFY(bench.prompts->asked.isEmpty());
        QVERIFY(bench.sim().commands().isEmpty());
    }

    // ---- Erase ----

    void eraseAsksThenTellsWhatTheWelderSaid_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<int>("silentAfter");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("storedAfter");
        QTest::newRow("OK") << false << 0 << "Welder's memory erased!" << 0;
        const QString failed =
            "Unable to erase welder's memory! Check the cable or turn off/on the welder!";
        QTest::newRow("refused") << true << 0 << failed << 4;
        QTest::newRow("no reply") << false << -1 << failed << 4;
    }
    void eraseAsksThenTellsWhatTheWelderSaid()
    {
        QFETCH(bool, refuse);
        QFETCH(int, silentAfter);
        QFETCH(QString, message);
        QFETCH(int, storedAfter);
        SimulatorOptions o;
        o.welds = 4;
        o.eraseFails = refuse;
        if (silentAfter < 0) {
            o.delayedFrames = {1};
            o.delayMs = 2000;
        }
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        bench.prompts->answers = {Prompt::Yes};
        bench.form->SBUsunZgrzewyClick();
        QCOMPARE(bench.prompts->asked.size(), 2);
        QCOMPARE(bench.prompts->asked[0].text,
                 QString("Are you sure you want to erase welders' memory?"));
        QCOMPARE(bench.prompts->asked[0].buttons, Prompt::Yes | Prompt::No);
        // Enter alone never erases the welder's memory.
        QCOMPARE(bench.prompts->asked[0].defaultButton, Prompt::No);
        QCOMPARE(bench.prompts->asked[1].text, message);
        QCOMPARE(bench.prompts->asked[1].kind, message == "Welder's memory erased!"
                                                   ? Prompt::Kind::Information
                                                   : Prompt::Kind::Error);
        QCOMPARE(bench.sim().commands(), QStringList{"ERASE"});
        if (silentAfter >= 0)
            QCOMPARE(bench.sim().storedWelds(), storedAfter);
    }

    // A link that fails under the erase: its error goes on to the program's
    // error display, and the welder no longer counts as connected.
    void eraseOverALostLinkLeavesTheWelderDisconnected()
    {
        MemoryBench bench;
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.ApplyLanguageTexts();
        form.TimerStatusPolaczeniaTimer();
        QCOMPARE(form.statusText(0), QString("Welder connected"));
        bench.welder->Close(); // the cable is pulled
        bench.prompts->answers = {Prompt::Yes};
        QVERIFY_THROWS_EXCEPTION(ECommError, form.SBUsunZgrzewyClick());
        QVERIFY(!form.WelderConnected);
        QVERIFY(form.statusText(0) != QString("Welder connected"));
        QCOMPARE(form.PanelConnectionColor(), QColor(0xFF, 0x00, 0x00));
        QVERIFY(!form.exchangeLock().active());
    }

    void eraseAnsweredNoSendsNothing()
    {
        MemoryBench bench;
        QVERIFY(bench.connectDirectly());
        bench.prompts->answers = {Prompt::No};
        bench.form->SBUsunZgrzewyClick();
        QVERIFY(bench.sim().commands().isEmpty());
        QCOMPARE(bench.sim().storedWelds(), 36);
    }

    // ---- Recovery ----

    // Deleted welds 1-5, stored 6-10, slot 7 faulty: the table holds slots
    // 1-6, the message counts 6 good and 1 faulty, and dump.txt grows with
    // every recovery.
    void recoveryFillsTheTableUpToTheFirstFaultyRecord()
    {
        SimulatorOptions o;
        o.deletedWelds = 5;
        o.welds = 5;
        o.crcErrorRecords = {7};
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.WeldSlotCount = 4000;
        bench.prompts->answers = {Prompt::Yes};
        form.SBOdzyskajZgrzewyClick();

        QCOMPARE(questionTexts(*bench.prompts),
                 (QStringList{"Do you want to restore deleted fusion data?",
                              "Welds successfuly uploaded: 6  ,empty or faulty records: 1"}));
        QCOMPARE(form.Grid->rowCount(), 7); // no empty last row
        const auto deleted = weldersim::GenerateWelds(5, o.seed + 7919);
        QCOMPARE(form.Grid->cell(0, 1), QString::fromLatin1(deleted[0].line.left(4)));
        QCOMPARE(form.Grid->cell(0, 6), QString::fromLatin1(bench.sim().welds()[0].line.left(4)));
        QCOMPARE(form.DataKind, QString("DAT"));
        QVERIFY(!form.Grid->isHidden());
        QVERIFY(!form.PanelZgrzewu->isHidden());
        QCOMPARE(form.statusText(1), QString("SN 24-00417 FW 3.12"));
        QCOMPARE(bench.sim().commands().mid(0, 3), (QStringList{"VZR", "F", "4"}));
        QCOMPARE(bench.sim().commands().count("6"), 7);
        QVERIFY(form.USART->isActive());
        QVERIFY(form.TimerStatusPolaczenia->isActive());
        QVERIFY(bench.progress->isHidden());

        QFile dump(dumpPath());
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QByteArray once = dump.readAll();
        dump.close();
        QCOMPARE(once.count('\r'), 6);
        QVERIFY(!once.contains('\n'));

        // The recovered welds are in no file yet: No lets them go.
        bench.prompts->answers = {Prompt::Yes, Prompt::No};
        form.SBOdzyskajZgrzewyClick();
        QCOMPARE(QFileInfo(dumpPath()).size(), 2 * once.size());
    }

    // The recovery asks before it replaces unsaved welds, then the table,
    // the details panel and the title follow what it recovered: an edit
    // writes to the weld shown.
    void recoveryAsksFirstThenEditsTheWeldShown()
    {
        SimulatorOptions o;
        o.welds = 5;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.WeldSlotCount = 4000;
        form.ResetWeldTable("DAT");
        form.Grid->setRowCount(9);
        for (int r = 1; r < 9; ++r)
            form.Grid->setCell(0, r, QString::number(100 + r));
        form.Grid->selectCell(3, 8);
        form.DataModified = true;
        form.setWindowTitle(WindowTitleText() + "old.dat");

        bench.prompts->answers = {Prompt::Yes, Prompt::No};
        form.SBOdzyskajZgrzewyClick();
        QCOMPARE(questionTexts(*bench.prompts),
                 (QStringList{"Do you want to restore deleted fusion data?",
                              "Before connecting to the welder data window must be closed.Save "
                              "data to a file?",
                              "Welds successfuly uploaded: 5  ,empty or faulty records: 1"}));
        QCOMPARE(form.windowTitle(), WindowTitleText());
        QCOMPARE(form.SelectedRow, 1);
        QCOMPARE(form.findChild<QLineEdit *>("Edit1")->text(), form.Grid->cell(0, 1));
        emit form.DetailsPanel->weldFieldEdited(3, "Zofia");
        QCOMPARE(form.Grid->cell(3, 1), QString("Zofia"));
        QVERIFY(form.HoldsUnsavedData());
    }

    // A recovery that finds nothing says so; a slot that answers only with
    // noise is named and the slots after it are still read.
    void recoveryTellsWhatItCouldNotRead_data()
    {
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<QSet<int>>("crcErrors");
        QTest::addColumn<QSet<int>>("garbageFrames");
        QTest::addColumn<QStringList>("told");
        const QString nothing = "No weld was recovered: the welder gave no sound record.";
        QTest::newRow("slot 1 faulty")
            << 4000 << QSet<int>{1} << QSet<int>{} << QStringList{nothing};
        QTest::newRow("older welder, no slots")
            << 0 << QSet<int>{} << QSet<int>{} << QStringList{nothing};
        // Frames: VZR, F, 4, slot 1, then slot 2 and its retries.
        QTest::newRow("noise on every try of slot 2")
            << 4000 << QSet<int>{} << QSet<int>{5, 6, 7, 8}
            << QStringList{"Unreadable records were skipped (1), numbers: 2",
                           "Welds successfuly uploaded: 2  ,empty or faulty records: 1"};
    }
    void recoveryTellsWhatItCouldNotRead()
    {
        QFETCH(int, slotCount);
        QFETCH(QSet<int>, crcErrors);
        QFETCH(QSet<int>, garbageFrames);
        QFETCH(QStringList, told);
        SimulatorOptions o;
        o.welds = 3;
        o.crcErrorRecords = crcErrors;
        o.garbageFrames = garbageFrames;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        bench.form->WeldSlotCount = slotCount;
        bench.prompts->answers = {Prompt::Yes};
        bench.form->SBOdzyskajZgrzewyClick();
        QCOMPARE(questionTexts(*bench.prompts).mid(1), told);
    }

    void recoveryOfASilentWelderKeepsTheTable()
    {
        SimulatorOptions o;
        o.silentAfterFrame = 1; // the register is read, nothing after
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.WeldSlotCount = 4000;
        form.ResetWeldTable("DAT");
        form.Grid->setCell(3, 1, "mine");
        bench.prompts->answers = {Prompt::Yes};
        form.SBOdzyskajZgrzewyClick();
        QCOMPARE(bench.prompts->asked.size(), 1);
        QCOMPARE(form.Grid->cell(3, 1), QString("mine"));
        QVERIFY(!QFile::exists(dumpPath()));
        QVERIFY(form.USART->isActive());
        QVERIFY(form.TimerStatusPolaczenia->isActive());
    }

    // A recovery cut short keeps the rows read and says how far it came and
    // why; the rows are shown as after any recovery, with their columns sized
    // and the weld's details below. After a lost link, with the search's cable
    // question cancelled, the status no longer says the welder is connected.
    void recoveryCutShortKeepsTheRowsReadAndSaysHowFar_data()
    {
        QTest::addColumn<bool>("linkLost");
        QTest::newRow("welder silent") << false;
        QTest::newRow("link lost") << true;
    }
    void recoveryCutShortKeepsTheRowsReadAndSaysHowFar()
    {
        QFETCH(bool, linkLost);
        SimulatorOptions o;
        o.welds = 10;
        if (linkLost) {
            o.dropAfterFrame = 6; // VZR, F, 4, slots 1-3
            o.reconnectMs = -1;
        } else {
            o.silentAfterFrame = 6;
        }
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.WeldSlotCount = 499;
        form.ApplyLanguageTexts();
        form.TimerStatusPolaczeniaTimer();
        QCOMPARE(form.statusText(0), QString("Welder connected"));
        bench.prompts->answers = {Prompt::Yes, Prompt::Ok, Prompt::Cancel}; // Cancel: the cable
        form.SBOdzyskajZgrzewyClick();
        const QString howFar = "3 of 499 memory slots were read. The recovery stopped: ";
        if (linkLost) {
            QCOMPARE(questionTexts(*bench.prompts).mid(1),
                     (QStringList{howFar
                                      + "the link to the welder was lost.\nWelds successfuly "
                                        "uploaded: 3",
                                  "Make sure welder is connected to this computer using the "
                                  "right transmission cable and click OK."}));
            QVERIFY(!form.WelderConnected);
            QVERIFY(form.statusText(0) != QString("Welder connected"));
            QCOMPARE(form.PanelConnectionColor(), QColor(0xFF, 0x00, 0x00));
            QVERIFY(!form.Narzdzia1->menuAction()->isEnabled());
        } else {
            QCOMPARE(questionTexts(*bench.prompts).mid(1),
                     QStringList{howFar
                                 + "the welder stopped answering.\nWelds successfuly "
                                   "uploaded: 3\n\nWelder is not responding. Check the "
                                   "cable or turn off/on the welder!"});
            QCOMPARE(bench.sim().commands().count("6"), 3 + 4);
        }
        QCOMPARE(form.Grid->rowCount(), 4);
        QVERIFY(!form.Grid->isHidden());
        QVERIFY(!form.PanelZgrzewu->isHidden());
        const QFontMetrics metrics(form.Grid->font());
        for (int row = 1; row < 4; ++row)
            QVERIFY2(metrics.horizontalAdvance(form.Grid->cell(1, row)) < form.Grid->colWidth(1),
                     qPrintable(form.Grid->cell(1, row)));
        QVERIFY(form.HoldsUnsavedData());
        QVERIFY(form.USART->isActive());
    }

    void recoveryAnsweredNoOrNotConnectedDoesNothing()
    {
        MemoryBench bench;
        bench.form->WeldSlotCount = 4000;
        bench.prompts->answers = {Prompt::Yes};
        bench.form->SBOdzyskajZgrzewyClick(); // not connected
        QVERIFY(bench.connectDirectly());
        bench.prompts->answers = {Prompt::No};
        bench.form->SBOdzyskajZgrzewyClick();
        QCOMPARE(bench.prompts->asked.size(), 2);
        QVERIFY(bench.sim().commands().isEmpty());
    }

    // A link that drops during a transfer starts the welder search.
    void linkErrorStartsTheSearch()
    {
        SimulatorOptions o;
        o.dropAfterFrame = 1; // the count comes, then the link is gone
        o.reconnectMs = -1;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        bench.prompts->answers = {Prompt::Cancel}; // the search's cable question
        bench.form->SBPobierzRapUproszczonyClick();
        QCOMPARE(questionTexts(*bench.prompts),
                 QStringList{"Make sure welder is connected to this computer using the right "
                             "transmission cable and click OK."});
        // The search was cancelled: the welder no longer counts as connected.
        QVERIFY(!bench.form->WelderConnected);
        QVERIFY(bench.form->statusText(0) != QString("Welder connected"));
        QCOMPARE(bench.form->PanelConnectionColor(), QColor(0xFF, 0x00, 0x00));
    }

    // The transfer buttons sit in the transfer tool bar, bound to their menu
    // items, and wait while another exchange runs.
    void buttonsAreBoundAndLocked()
    {
        MemoryBench bench;
        TMForm &form = *bench.form;
        for (QToolButton *b : {form.SBPobierzRapUproszczony, form.SBPobierzRapPelny,
                               form.SBUsunZgrzewy, form.SBOdzyskajZgrzewy}) {
            QVERIFY(b);
            QCOMPARE(b->parentWidget(), form.ToolBarPobieranieDanych);
            QVERIFY(!b->accessibleName().isEmpty());
        }
        QVERIFY(bench.connectDirectly());
        {
            ExchangeGuard guard(form.exchangeLock());
            QVERIFY(!form.SBUsunZgrzewy->isEnabled());
            form.Wyczypamiczgrzewarki1->trigger();
        }
        QVERIFY(bench.prompts->asked.isEmpty());
        QVERIFY(form.SBUsunZgrzewy->isEnabled());
        bench.prompts->answers = {Prompt::No};
        form.N5->trigger();
        QCOMPARE(questionTexts(*bench.prompts),
                 QStringList{"Do you want to restore deleted fusion data?"});
    }
};

QTEST_MAIN(TestTransferCommands)
#include "tst_transfercommands.moc"
