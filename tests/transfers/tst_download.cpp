// The weld download through the main window's handler: most cases against
// the simulated welder in memory on a manual clock, the ones that press
// buttons while the download runs, or drop the link, on a pseudo-terminal
// behind COM3.

#include "RecordLineFixture.h"
#include "ScriptedLink.h"
#include "WelderBench.h"
#include "link/CommandFrame.h"
#include "link/LinkInputWatch.h"
#include "link/WyszukiwanieZgrzewarki.h"
#include "records/GridData.h"
#include "records/StringGrid.h"
#include "transfers/WeldDownloadFormat.h"
#include "weldersim/WeldData.h"

#include <QAbstractButton>
#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QTemporaryFile>
#include <QToolButton>
#include <QtTest>

using namespace welderbench;
using weldersim::SimulatorOptions;

namespace {

// Expected text of series i (0 to 3) of a weld, formatted by the download's own routine from the
// simulator's block with the system decimal point, so it matches on any locale.
QString series(int weld, int i)
{
    return WeldDownload::formatMeasurementSeries(weldersim::MeasurementBlock(weld), i,
                                                 QLocale::system().decimalPoint());
}

// How many times the welder received the command `name`, counted in the list of commands the
// simulator logged.
int countOf(const QStringList &commands, const QString &name)
{
    return static_cast<int>(commands.count(name));
}

} // namespace

class TestDownload : public QObject {
    Q_OBJECT

    // Runs the download with the start dialog answered.
    void download(WindowBench &bench, bool measurements)
    {
        // Scheduled before the click, because the click opens the modal start dialog and returns
        // only after the download; the timer fires inside that dialog's event loop.
        answerStartDialog(measurements);
        bench.form->SBPobierzZgrzewyDoTabeliClick();
    }

    void timersRunAgain(WindowBench &bench)
    {
        // After any download, whole or stopped, the receive and status timers run again and the
        // progress window is hidden.
        QVERIFY(bench.form->USART->isActive());
        QVERIFY(bench.form->TimerStatusPolaczenia->isActive());
        QVERIFY(bench.progress->isHidden());
    }

private slots:
    void recordFieldsArriveCellByCell()
    {
        QTemporaryFile records;
        QVERIFY(records.open());
        // The second record differs only in its weld number, so its row is told apart from the
        // first.
        QByteArray second = DistinctRecordLine();
        second.replace(0, 4, "  13");
        records.write(DistinctRecordLine() + "\r\n" + second + "\r\n");
        records.close();
        SimulatorOptions o;
        o.recordFile = records.fileName();
        // A register value the welder reports, checked below to reach WelderConfigRegister.
        o.configRegister = 4711;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        download(bench, true);

        const StringGrid &grid = *bench.form->Grid;
        // Header row plus two welds.
        QCOMPARE(grid.rowCount(), 3);
        const QStringList cells = DistinctRecordCells(QString());
        // Each of the 37 text cells of row 1 must hold its field as the fixture placed it, blanks
        // kept and the Windows-1250 letters decoded, with the evaluation cell empty; a failure
        // names the column.
        for (int c = 0; c < cells.size(); ++c)
            QVERIFY2(grid.cell(c, 1) == cells[c],
                     qPrintable(QString("column %1: '%2'").arg(c).arg(grid.cell(c, 1))));
        QCOMPARE(grid.cell(0, 2), QString("  13"));
        // Columns 37 to 40 hold the weld's four measurement series, each 224 characters long.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(grid.cell(37 + i, 1), series(1, i));
            QCOMPARE(grid.cell(37 + i, 2), series(2, i));
            QCOMPARE(grid.cell(37 + i, 1).size(), 224);
        }
        QCOMPARE(bench.form->WelderConfigRegister, 4711);
        QCOMPARE(bench.form->DataKind, QString("DAT"));
        QCOMPARE(grid.cell(0, 0), QString("Weld No"));
        QVERIFY(!grid.isHidden());
        // Column 16's width is the width of its widest text, here "0119", plus 5.
        QCOMPARE(grid.colWidth(16), grid.textWidth("0119") + 5);
        // Register, count, one "3" per record and one "V1" per weld's series, in that order.
        QCOMPARE(bench.sim().commands(), QStringList({"VZR", "F", "3", "3", "V1", "V1"}));
        QVERIFY(bench.prompts->asked.isEmpty());
        timersRunAgain(bench);
    }

    void faultyRecordIsSkippedAndSeriesFollowTheirWeld()
    {
        SimulatorOptions o;
        o.welds = 3;
        // Weld 2's record fails its check: the rows are welds 1 and 3, and weld 3's series go to
        // row 2.
        o.crcErrorRecords = {2};
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        download(bench, true);

        const StringGrid &grid = *bench.form->Grid;
        const auto welds = bench.sim().welds();
        QCOMPARE(grid.rowCount(), 3);
        QCOMPARE(grid.cell(0, 1), QString::fromLatin1(welds[0].line.left(4)));
        QCOMPARE(grid.cell(0, 2), QString::fromLatin1(welds[2].line.left(4)));
        QCOMPARE(grid.cell(37, 2), series(3, 0));
        QCOMPARE(grid.cell(40, 2), series(3, 3));
        QCOMPARE(countOf(bench.sim().commands(), "V1"), 3); // weld 2's series asked and dropped
        QCOMPARE(bench.form->ProgressBar->isHidden(), true);
        timersRunAgain(bench);
    }

    void onlyFaultyRecordsLeaveTheEmptyRow()
    {
        SimulatorOptions o;
        o.welds = 2;
        o.crcErrorRecords = {1, 2};
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        download(bench, false);
        // With no sound weld the table keeps only the header and one empty row of 41 cells.
        QCOMPARE(bench.form->Grid->rowCount(), 2);
        QCOMPARE(bench.form->Grid->cellsData().rowCells(1), QStringList(41, QString()));
        QCOMPARE(bench.form->Grid->cell(0, 0), QString("Weld No"));
        // The user learns which welds were skipped.
        QCOMPARE(bench.prompts->asked.size(), 1);
        QCOMPARE(bench.prompts->asked[0].text,
                 QString("Faulty weld records were skipped (2), numbers: 1, 2"));
    }

    // A reply with junk before the record is no weld: it is asked for again,
    // and a weld that never comes sound is skipped and named, like a faulty one.
    void unsoundOrFaultyRecordsAreNeverRows_data()
    {
        QTest::addColumn<QSet<int>>("garbageFrames");
        QTest::addColumn<QSet<int>>("crcErrors");
        QTest::addColumn<QList<int>>("skipped");
        // Frames: 1 register, 2 count, 3.. the welds' requests and their retries.
        QTest::newRow("junk before one reply") << QSet<int>{4} << QSet<int>{} << QList<int>{};
        // Frames 4 to 7 are weld 2's request and its three retries; with junk before each, weld 2
        // is skipped after four tries.
        QTest::newRow("junk before every try")
            << QSet<int>{4, 5, 6, 7} << QSet<int>{} << QList<int>{2};
        QTest::newRow("faulty records") << QSet<int>{} << QSet<int>{2, 3} << QList<int>{2, 3};
    }
    void unsoundOrFaultyRecordsAreNeverRows()
    {
        QFETCH(QSet<int>, garbageFrames);
        QFETCH(QSet<int>, crcErrors);
        QFETCH(QList<int>, skipped);
        SimulatorOptions o;
        o.welds = 4;
        o.garbageFrames = garbageFrames;
        o.crcErrorRecords = crcErrors;
        o.splitReplies = true;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        download(bench, false);
        const auto welds = bench.sim().welds();
        const StringGrid &grid = *bench.form->Grid;
        // Header row plus the welds not skipped: 1 + 4 - 1 = 4 rows when weld 2 is skipped.
        QCOMPARE(grid.rowCount(), 1 + 4 - int(skipped.size()));
        int row = 1;
        for (int weld = 1; weld <= 4; ++weld) {
            if (skipped.contains(weld))
                continue;
            QCOMPARE(grid.cell(0, row), QString::fromLatin1(welds[weld - 1].line.left(4)));
            // Column 36 is the event register, the record's five bytes from index 289 (position
            // 290 in the fixture's counting).
            QCOMPARE(grid.cell(36, row), QString::fromLatin1(welds[weld - 1].line.mid(289, 5)));
            ++row;
        }
        if (skipped.isEmpty()) {
            QVERIFY(bench.prompts->asked.isEmpty());
            return;
        }
        QStringList numbers;
        for (const int weld : skipped)
            numbers << QString::number(weld);
        QCOMPARE(bench.prompts->asked.size(), 1);
        QCOMPARE(bench.prompts->asked[0].text,
                 QString("Faulty weld records were skipped (%1), numbers: %2")
                     .arg(skipped.size())
                     .arg(numbers.join(", ")));
        // Each skipped weld also leaves its own line in the event log.
        const QString log = bench.eventLog().join('\n');
        for (const int weld : skipped)
            QVERIFY(log.contains(QString("Weld %1: faulty record skipped").arg(weld)));
    }

    void withoutMeasurementsSeriesStayEmpty()
    {
        SimulatorOptions o;
        o.welds = 2;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        download(bench, false);
        QCOMPARE(bench.form->Grid->rowCount(), 3);
        // Unchecked in the start dialog, the wish for series is off and no V1 is sent.
        QVERIFY(!bench.form->MeasurementsWanted);
        for (int c = 37; c <= 40; ++c)
            QCOMPARE(bench.form->Grid->cell(c, 2), QString());
        QCOMPARE(countOf(bench.sim().commands(), "V1"), 0);
    }

    void emptyMemoryLeavesTableAlone()
    {
        SimulatorOptions o;
        o.welds = 0;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        // A DAT table of 4 rows with a marked cell; an empty welder memory must leave both as they
        // are.
        bench.form->ResetWeldTable("DAT");
        bench.form->Grid->setRowCount(4);
        bench.form->Grid->setCell(3, 3, "mine");
        download(bench, true);
        QCOMPARE(bench.prompts->asked.size(), 1);
        QCOMPARE(bench.prompts->asked[0].text, QString("Welder memory is empty!"));
        QCOMPARE(bench.form->Grid->rowCount(), 4);
        QCOMPARE(bench.form->Grid->cell(3, 3), QString("mine"));
        timersRunAgain(bench);
    }

    void noCountGivesNoReplyDisplay()
    {
        SimulatorOptions o;
        o.silentAfterFrame = 1; // the register is read, the count never comes
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        bench.form->Grid->setCell(3, 1, "mine");
        download(bench, true);
        // A missing count ends the download with no question, the table untouched and the progress
        // window not shown in red.
        QVERIFY(bench.prompts->asked.isEmpty());
        QCOMPARE(bench.form->Grid->cell(3, 1), QString("mine"));
        timersRunAgain(bench);
        QVERIFY(!bench.progress->IsRed());
    }

    void recordAnsweredOnLaterTryIsStoredOnce()
    {
        SimulatorOptions o;
        o.welds = 3;
        o.delayedFrames = {3}; // the first request of weld 1 is answered too late
        o.delayMs = 1300;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        download(bench, true);
        const auto welds = bench.sim().welds();
        const StringGrid &grid = *bench.form->Grid;
        // Weld 1 fills one row only: the late reply to its first request adds no second row.
        QCOMPARE(grid.rowCount(), 4);
        for (int r = 1; r <= 3; ++r) {
            QCOMPARE(grid.cell(0, r), QString::fromLatin1(welds[r - 1].line.left(4)));
            QCOMPARE(grid.cell(36, r), QString::fromLatin1(welds[r - 1].line.mid(289, 5)));
            QCOMPARE(grid.cell(37, r), series(r, 0));
        }
        QVERIFY(bench.prompts->asked.isEmpty());
    }

    void repliesInPieces()
    {
        SimulatorOptions o;
        o.welds = 2;
        o.splitReplies = true;
        // A 300 ms pause between the pieces of each reply.
        o.splitPauseMs = 300;
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        download(bench, true);
        const auto welds = bench.sim().welds();
        const StringGrid &grid = *bench.form->Grid;
        QCOMPARE(grid.rowCount(), 3);
        for (int r = 1; r <= 2; ++r) {
            QCOMPARE(grid.cell(36, r), QString::fromLatin1(welds[r - 1].line.mid(289, 5)));
            QCOMPARE(grid.cell(37, r), series(r, 0));
            QCOMPARE(grid.cell(40, r), series(r, 3));
        }
    }

    void fourFailedTriesStopTheDownload()
    {
        SimulatorOptions o;
        o.welds = 5;
        o.silentAfterFrame = 4; // register, count, welds 1 and 2
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        download(bench, true);
        // Exactly one message for the whole stop.
        QCOMPARE(bench.prompts->asked.size(), 1);
        QCOMPARE(bench.prompts->asked[0].kind, Prompt::Kind::Error);
        // How many of how many came, and why it stopped.
        QCOMPARE(bench.prompts->asked[0].text,
                 QString("2 of 5 welds were downloaded. The download stopped: the welder stopped "
                         "answering.\n\nWelder is not responding. Check the cable or turn "
                         "off/on the welder!"));
        // The status shows the link as it is.
        QCOMPARE(bench.form->statusText(0), QString("Welder is not responding"));
        // The partial download counts as unsaved data.
        QVERIFY(bench.form->HoldsUnsavedData());
        // Two answered records, then four unanswered tries for weld 3: 2 + 4 "3" commands.
        QCOMPARE(countOf(bench.sim().commands(), "3"), 2 + 4);
        QCOMPARE(bench.form->Grid->rowCount(), 3); // the two welds, no spare row
        QVERIFY(!bench.form->Grid->cell(0, 2).isEmpty());
        // The welds that came are finished like those of a whole download.
        QVERIFY(!bench.form->PanelZgrzewu->isHidden());
        QVERIFY(bench.form->ButtonZapiszPlik->isEnabled());
        QVERIFY(bench.form->ColumnMaxWidth[1] > 0);
        // Column widths are set from the widest text plus 5, as after a whole download.
        QCOMPARE(bench.form->Grid->colWidth(1), bench.form->ColumnMaxWidth[1] + 5);
        timersRunAgain(bench);
    }

    // The measurement pass stops at weld 3: the message names the welds
    // that came without their series.
    void stoppedMeasurementPassNamesTheWeldsWithoutSeries()
    {
        SimulatorOptions o;
        o.welds = 5;
        o.silentAfterFrame = 9; // register, count, five records, two blocks
        MemoryBench bench(o);
        QVERIFY(bench.connectDirectly());
        download(bench, true);
        QCOMPARE(bench.prompts->asked.size(), 1);
        // Five records are answered, then the blocks of welds 1 and 2; weld 3's block goes
        // unanswered, so welds 3 to 5 lack series and are named as the range 3-5.
        QCOMPARE(bench.prompts->asked[0].text,
                 QString("5 of 5 welds were downloaded. Without their measurement series: 3 of "
                         "them, numbers: 3-5. The download stopped: the welder stopped "
                         "answering.\n\nWelder is not responding. Check the cable or turn "
                         "off/on the welder!"));
        QCOMPARE(bench.form->Grid->cell(37, 2), series(2, 0));
        // Row 3, weld 3, has no series; row 2 has.
        QCOMPARE(bench.form->Grid->cell(37, 3), QString());
    }

    void cancelKeepsWeldsReadSoFar()
    {
        // On a pseudo-terminal, so the download runs in real time while the cancel button is
        // pressed from a timer.
        Bench bench;
        SimulatorOptions o;
        o.welds = 40;
        QVERIFY(bench.startWelder(o));
        QVERIFY(bench.connectDirectly());
        // The cancel click fires once the table has five rows; the spare row among them is removed
        // at the end, which is why at least four rows are expected.
        whenReady([&] { return bench.form->Grid->rowCount() >= 5; },
                  [&] { bench.progress->Button->click(); });
        download(bench, true);
        const int rows = bench.form->Grid->rowCount();
        QVERIFY2(rows >= 4 && rows < 41, qPrintable(QString::number(rows)));
        QVERIFY(!bench.form->Grid->cell(0, rows - 1).isEmpty()); // the spare row is gone
        // Cancelled during the record pass, the measurement pass never starts.
        QCOMPARE(countOf(bench.sim->commands(), "V1"), 0);
        QCOMPARE(bench.form->Grid->cell(37, 1), QString());
        // rows - 1 welds, as the header row does not count.
        QCOMPARE(
            bench.prompts->asked.last().text,
            QString("%1 of 40 welds were downloaded. The download was cancelled.").arg(rows - 1));
        timersRunAgain(bench);
        // The next showing of the progress window starts without the request.
        bench.progress->show();
        // A cancel request does not outlive the download it stopped.
        QVERIFY(!bench.progress->CancelRequested());
    }

    // The link drops during the download. The user reads how many welds
    // came and why; the search that follows finds the welder again (it comes
    // back) or not: either way the welds that came stay on screen.
    void droppedLinkStartsSearchAndKeepsRows_data()
    {
        QTest::addColumn<bool>("comesBack");
        QTest::newRow("welder gone") << false;
        QTest::newRow("welder back, reconnected") << true;
    }
    void droppedLinkStartsSearchAndKeepsRows()
    {
        QFETCH(bool, comesBack);
        Bench bench;
        SimulatorOptions o;
        o.welds = 60;
        o.dropAfterFrame = 4; // the link goes a moment after weld 2's request
        // The welder returns only in the comesBack row; the other passes -1.
        o.reconnectMs = comesBack ? 300 : -1;
        QVERIFY(bench.startWelder(o));
        QVERIFY(bench.connectDirectly());
        // The loss is told, the search runs; the user searches again until
        // the welder is back, or declines to when it stays gone.
        bench.prompts->answers = {Prompt::Ok, Prompt::Ok};
        // Beyond the two Ok answers for the loss message and the search, ten more let the user
        // search again while the welder returns; once the script runs out, the fallback Cancel
        // declines.
        for (int again = 0; again < (comesBack ? 10 : 0); ++again)
            bench.prompts->answers.push_back(Prompt::Ok);
        bench.prompts->fallback = Prompt::Cancel;
        download(bench, false);
        const StringGrid &grid = *bench.form->Grid;
        QVERIFY(bench.prompts->asked.size() >= 2);
        // The first message counts the rows below the header as the welds that came.
        QCOMPARE(bench.prompts->asked[0].text,
                 QString("%1 of 60 welds were downloaded. The download stopped: the link to the "
                         "welder was lost.")
                     .arg(grid.rowCount() - 1));
        QVERIFY(bench.prompts->asked[1].text.startsWith("Make sure welder is connected"));
        QCOMPARE(bench.form->WelderConnected, comesBack);
        // The welds downloaded before the link went are shown, not hidden.
        QVERIFY(!bench.form->Grid->isHidden());
        QVERIFY(!bench.form->PanelZgrzewu->isHidden());
        QVERIFY(bench.form->ButtonZapiszPlik->isEnabled());
        // The link was lost exactly once.
        QCOMPARE(bench.sim->drops(), 1);
        // At least two welds came before the drop, and fewer than all 60.
        QVERIFY2(grid.rowCount() >= 3 && grid.rowCount() < 61,
                 qPrintable(QString::number(grid.rowCount())));
        const auto welds = bench.sim->welds();
        QCOMPARE(grid.cell(0, 1), QString::fromLatin1(welds[0].line.left(4)));
        // The last row holds a weld, so no spare row is left.
        QVERIFY(grid.cell(0, grid.rowCount() - 1).size() > 0);
        QVERIFY(bench.form->ProgressBar->isHidden());
        QVERIFY(bench.form->HoldsUnsavedData());
        timersRunAgain(bench);
    }

    void otherExchangesWaitForTheDownload()
    {
        Bench bench;
        SimulatorOptions o;
        o.welds = 12;
        QVERIFY(bench.startWelder(o));
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        // The toolbar button is found by its object name.
        auto *button = form.findChild<QAbstractButton *>("SBPobierzZgrzewyDoTabeli");
        QVERIFY(button);
        QStringList enabledDuring;
        bool looked = false;
        // Runs inside the download's event loop once two welds are in the table.
        whenReady([&] { return form.Grid->rowCount() >= 3; },
                  [&] {
                      looked = true;
                      // Any of these controls enabled while the download runs is recorded by name;
                      // none should be.
                      for (QObject *o : {static_cast<QObject *>(form.Pobierzzgrzewydotabeli1),
                                         static_cast<QObject *>(form.Poczzezgrzewark1),
                                         static_cast<QObject *>(form.Narzdzia1->menuAction()),
                                         static_cast<QObject *>(form.SBWyszukajZgrzewarke),
                                         static_cast<QObject *>(button)})
                          if (o->property("enabled").toBool())
                              enabledDuring << o->objectName();
                      // Neither the language button nor the status timer enables
                      // them again while the download runs.
                      form.SBPolski->click();
                      // The status timer's handler is called directly, as if it had fired
                      // mid-download.
                      form.TimerStatusPolaczeniaTimer();
                      for (QObject *o : {static_cast<QObject *>(form.Narzdzia1->menuAction()),
                                         static_cast<QObject *>(form.Usuzaznaczonezgrzewy1),
                                         static_cast<QObject *>(form.Wyczyekran1)})
                          if (o->property("enabled").toBool())
                              enabledDuring << o->objectName();
                      // The search, started from here, would ask the cable question.
                      form.Poczzezgrzewark1->trigger();
                  });
        download(bench, false);
        QVERIFY(looked);
        QCOMPARE(enabledDuring, QStringList());
        // No question at all: neither the language switch nor the triggered search interrupted the
        // download.
        QVERIFY(bench.prompts->asked.isEmpty());
        // Header plus all 12 welds: the download went on to its end.
        QCOMPARE(form.Grid->rowCount(), 13);
        // The controls held off during the download are enabled again afterwards.
        QVERIFY(form.Pobierzzgrzewydotabeli1->isEnabled());
        QVERIFY(form.Narzdzia1->menuAction()->isEnabled());
        QVERIFY(form.Poczzezgrzewark1->isEnabled());
        QVERIFY(button->isEnabled());
    }

    // The register read against a terminal that answers each frame with a given line.
    void configRegisterRead_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("value");
        QTest::newRow("number") << QByteArray("77\r\n") << 0 << 77;
        // Only a number followed by CR LF counts; other text or silence give result 1 and leave -5
        // in place.
        QTest::newRow("not a number") << QByteArray("7x\r\n") << 1 << -5;
        QTest::newRow("no reply") << QByteArray() << 1 << -5;
    }
    void configRegisterRead()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, result);
        QFETCH(int, value);
        MemoryBench bench;
        // UseWelderLink receives the scripted link as its second argument; the reply becomes
        // readable 30 ms later on the bench's manual clock, and whatever the read sends is kept in
        // link.written.
        ScriptedLink link(Clock::source());
        bench.form->UseWelderLink(*bench.welder, link);
        link.arrive(reply, 30);
        // A value no reply yields, so the failing rows show that a failed read leaves the register
        // as it was.
        bench.form->WelderConfigRegister = -5;
        // Started here so the test can see that the read stops the status timer.
        bench.form->TimerStatusPolaczenia->start();
        QCOMPARE(bench.form->ReadWelderConfigRegister(), result);
        // The result is also left in the button's Tag property.
        QCOMPARE(bench.form->BPobierzRejKonfZgrzewarki->property("Tag").toInt(), result);
        QCOMPARE(bench.form->WelderConfigRegister, value);
        QVERIFY(!bench.form->TimerStatusPolaczenia->isActive());
        // Exactly one frame went out: the main command for the config register.
        QCOMPARE(link.written, CommandFrameBytes(*BuildMainCommand(MainCommand::ConfigRegister)));
    }

    void notConnectedOrCancelledDoesNothing()
    {
        MemoryBench bench;
        // Without a connection the download ends before anything happens, and DataKind keeps its
        // starting value "unknown".
        bench.form->WelderConnected = false;
        download(bench, true);
        QCOMPARE(bench.form->DataKind, QString("unknown"));
        bench.form->WelderConnected = true;
        // Connected now, but the start dialog is closed with its other button instead of the start
        // button.
        answerStartDialog(true, false);
        bench.form->SBPobierzZgrzewyDoTabeliClick();
        QCOMPARE(bench.form->DataKind, QString("unknown"));
    }
};

QTEST_MAIN(TestDownload)
#include "tst_download.moc"
