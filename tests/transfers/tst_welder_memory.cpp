// The text-report, erase and recovery exchanges on their own, without
// windows: the simulated welder in memory on a manual clock, or a scripted
// link for replies no welder gives, and the dump file in a temporary folder.

#include "InMemoryWelder.h"
#include "ScriptedLink.h"
#include "link/CommandFrame.h"
#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "records/GridModel.h"
#include "records/WeldTable.h"
#include "texts/Tekstyekranowe.h"
#include "transfers/RecordDump.h"
#include "transfers/RecoveryExchange.h"
#include "transfers/TextReportExchange.h"
#include "weldersim/WeldData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using weldersim::SimulatorOptions;

namespace {

struct RecordingProgress final : ExchangeProgress {
    QStringList activities;
    int stopAtStep = -1; // asks to stop at this step (counted from 0)
    int steps = 0;
    void showActivity(const TextPair &text) override { activities << text.text(1); }
    void setProgress(int, int) override {}
    bool stopRequested() override { return stopAtStep >= 0 && steps++ >= stopAtStep; }
    void welderNotResponding() override {}
    void logLine(const QString &) override {}
};

// A welder in memory with its own manual clock and a session on it, COM3 open.
struct Rig {
    explicit Rig(SimulatorOptions o = {}) : welder(std::move(o), clock), session(welder, clock)
    {
        if (!welder.load())
            qFatal("welds");
        welder.SetPortName(QStringLiteral("COM3"));
        welder.Open();
    }
    // Lets the line deliver everything the welder has queued.
    void letLineRun(int ms = 2000) { clock.advance(ms); }
    Clock::ManualClock clock;
    InMemoryWelder welder;
    LinkSession session;
    RecordingProgress progress;
};

// The commands (of those without parameters) in what was written to a scripted link.
QStringList commandsIn(const QByteArray &written)
{
    const std::pair<MainCommand, QString> known[] = {{MainCommand::WeldCount, "F"},
                                                     {MainCommand::EraseMemory, "ERASE"},
                                                     {MainCommand::SimplifiedReport, "C2"},
                                                     {MainCommand::FullReport, "C1"}};
    QStringList out;
    for (qsizetype at = 0; at + CommandFrameSize <= written.size(); at += CommandFrameSize) {
        const auto plain =
            UnsealCommandFrame(QByteArrayView(written.constData() + at, CommandFrameSize));
        QString name = QStringLiteral("?");
        for (const auto &[command, text] : known) {
            const CommandFrame t = MainCommandTemplate(command);
            if (plain && std::equal(t.begin() + 2, t.begin() + 26, plain->begin() + 2))
                name = text;
        }
        out << name;
    }
    return out;
}

QList<QByteArray> receiveAll(TextStreamReceiver &receiver, WelderLink &link)
{
    QList<QByteArray> lines;
    receiver.Receive(link, lines);
    return lines;
}

} // namespace

class TestWelderMemory : public QObject {
    Q_OBJECT
private slots:
    // ---- The stream receiver ----

    void receiverCutsLinesAcrossReads_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QList<QByteArray>>("linesAfterEachRead"); // joined by "|"
        QTest::addColumn<QByteArray>("pending");
        QTest::newRow("whole lines")
            << QList<QByteArray>{"one\r\ntwo\r\n"} << QList<QByteArray>{"one|two"} << QByteArray();
        QTest::newRow("line in two pieces")
            << QList<QByteArray>{"RAPORT UPR", "OSZCZONY\r\nNr"}
            << QList<QByteArray>{"", "RAPORT UPROSZCZONY"} << QByteArray("Nr");
        QTest::newRow("CR LF split between reads")
            << QList<QByteArray>{"abc\r", "\ndef\r\n"} << QList<QByteArray>{"", "abc|def"}
            << QByteArray();
        QTest::newRow("lone CR stays in the line")
            << QList<QByteArray>{"a\rb\r\n"} << QList<QByteArray>{"a\rb"} << QByteArray();
        QTest::newRow("empty lines")
            << QList<QByteArray>{"\r\n\r\nx\r\n"} << QList<QByteArray>{"||x"} << QByteArray();
    }
    void receiverCutsLinesAcrossReads()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QList<QByteArray>, linesAfterEachRead);
        QFETCH(QByteArray, pending);
        Clock::ManualClock clock;
        ScriptedLink link(clock);
        TextStreamReceiver receiver;
        for (int i = 0; i < pieces.size(); ++i) {
            link.arrive(pieces[i]);
            QList<QByteArray> lines;
            QVERIFY(receiver.Receive(link, lines));
            QCOMPARE(lines.isEmpty() ? QByteArray() : QByteArrayList(lines).join('|'),
                     linesAfterEachRead[i]);
        }
        QCOMPARE(receiver.PendingText(), pending);
        QList<QByteArray> none;
        QVERIFY(!receiver.Receive(link, none)); // nothing waiting
        QVERIFY(none.isEmpty());
    }

    // More than 10000 bytes waiting: 9999 in one read, the rest in the next.
    void receiverReadsAtMostATickAtATime()
    {
        Clock::ManualClock clock;
        ScriptedLink link(clock);
        const QByteArray line = QByteArray(98, 'x') + "\r\n"; // 100 bytes
        QByteArray stream;
        for (int i = 0; i < 100; ++i)
            stream += line;
        stream += "z"; // 10001 bytes
        link.arrive(stream);
        TextStreamReceiver receiver;
        QCOMPARE(receiveAll(receiver, link).size(), 99);
        QCOMPARE(link.BytesAvailable(), 2);
        // The last line but its LF: the CR LF is split between the reads.
        QCOMPARE(receiver.PendingText(), QByteArray(98, 'x') + '\r');
        const QList<QByteArray> rest = receiveAll(receiver, link);
        QCOMPARE(rest, QList<QByteArray>{QByteArray(98, 'x')});
        QCOMPARE(receiver.PendingText(), QByteArray("z"));
    }

    // A welder that never ends its line can't make the pending text grow
    // without end; a new report drops what an earlier one left unfinished.
    void pendingTextIsBoundedAndResetByANewReport()
    {
        Clock::ManualClock clock;
        ScriptedLink link(clock);
        TextStreamReceiver receiver;
        link.arrive(QByteArray(9999, 'a'));
        QVERIFY(receiveAll(receiver, link).isEmpty());
        link.arrive("bb");
        QCOMPARE(receiveAll(receiver, link), QList<QByteArray>{QByteArray(9999, 'a') + "bb"});
        QVERIFY(receiver.PendingText().isEmpty());

        link.arrive("half a li");
        receiveAll(receiver, link);
        receiver.Reset();
        link.arrive("ne\r\nnext\r\n");
        QCOMPARE(receiveAll(receiver, link), (QList<QByteArray>{"ne", "next"}));
    }

    // ---- Starting a text report ----

    void reportStartsOnlyWithWeldsStored_data()
    {
        QTest::addColumn<int>("welds");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("end");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("simplified") << 3 << int(TextReportKind::Simplified)
                                    << int(TextReportStart::End::Started) << QStringList{"F", "C2"};
        QTest::newRow("full") << 3 << int(TextReportKind::Full)
                              << int(TextReportStart::End::Started) << QStringList{"F", "C1"};
        QTest::newRow("empty memory") << 0 << int(TextReportKind::Full)
                                      << int(TextReportStart::End::MemoryEmpty) << QStringList{"F"};
    }
    void reportStartsOnlyWithWeldsStored()
    {
        QFETCH(int, welds);
        QFETCH(int, kind);
        QFETCH(int, end);
        QFETCH(QStringList, commands);
        SimulatorOptions o;
        o.welds = welds;
        Rig rig(o);
        const TextReportStart start =
            TextReportExchange(rig.session).StartReport(TextReportKind(kind));
        QCOMPARE(int(start.end), end);
        QCOMPARE(start.weldCount, welds);
        QCOMPARE(rig.welder.engine().commands(), commands);
    }

    // Bytes the welder sends after the count (junk on the line, the tail of
    // something of its own) are dropped before the report is asked for, so
    // they never start its first line; a welder that keeps sending is not
    // asked for a report at all.
    void nothingSentBeforeTheReportStartsItsFirstLine_data()
    {
        QTest::addColumn<bool>("split");
        QTest::newRow("junk after the count") << false;
        QTest::newRow("junk after a count in pieces") << true;
    }
    void nothingSentBeforeTheReportStartsItsFirstLine()
    {
        QFETCH(bool, split);
        SimulatorOptions o;
        o.welds = 3;
        o.splitReplies = split;
        o.junkAfterFrames = {1}; // 50 ms after the reply to "F"
        Rig rig(o);
        // The waits wake when bytes come, as on a real line (with windows to
        // keep working, the session waits in short slices).
        rig.session.setIdle([](int) {});
        const TextReportStart start =
            TextReportExchange(rig.session).StartReport(TextReportKind::Simplified);
        QCOMPARE(int(start.end), int(TextReportStart::End::Started));
        rig.letLineRun();
        TextStreamReceiver receiver;
        QList<QByteArray> lines;
        QVERIFY(receiver.Receive(rig.welder, lines));
        QCOMPARE(lines, weldersim::SimplifiedReport(rig.welder.engine().welds()));
        QVERIFY(receiver.PendingText().isEmpty());
    }

    void welderThatKeepsSendingIsNotAskedForAReport()
    {
        Clock::ManualClock clock;
        ScriptedLink link(clock);
        LinkSession session(link, clock);
        const quint64 before = clock.ticks();
        link.arrive("3\r\n", 5);
        for (int ms = 40; ms < 2000; ms += 40)
            link.arrive("~~~", quint64(ms));
        const TextReportStart start = TextReportExchange(session).StartReport(TextReportKind::Full);
        QCOMPARE(int(start.end), int(TextReportStart::End::StillSending));
        QCOMPARE(commandsIn(link.written), QStringList{"F"});
        // The count's wait and the drain's bound, no more.
        QVERIFY(clock.ticks() - before
                <= quint64(LinkSession::ByteWaitMs + TextReportExchange::ReportDrainBoundMs
                           + TextReportExchange::ReportQuietMs));
    }

    void reportWithoutAUsableCountIsNotStarted_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("silence") << QByteArray();
        QTest::newRow("letters") << QByteArray("ABC\r\n");
        QTest::newRow("no line end") << QByteArray("12");
    }
    void reportWithoutAUsableCountIsNotStarted()
    {
        QFETCH(QByteArray, reply);
        Clock::ManualClock clock;
        ScriptedLink link(clock);
        LinkSession session(link, clock);
        if (!reply.isEmpty())
            link.arrive(reply, 20);
        const TextReportStart start =
            TextReportExchange(session).StartReport(TextReportKind::Simplified);
        QCOMPARE(int(start.end), int(TextReportStart::End::NotResponding));
        QCOMPARE(commandsIn(link.written), QStringList{"F"});
    }

    // ---- Erase ----

    void eraseReadsTheFourByteAcknowledgement_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << QByteArray("OK\r\n") << 50 << int(EraseResult::Erased);
        QTest::newRow("other four bytes") << QByteArray("NO\r\n") << 50 << int(EraseResult::Failed);
        QTest::newRow("OK without LF") << QByteArray("OK\r") << 50 << int(EraseResult::NoReply);
        QTest::newRow("too late") << QByteArray("OK\r\n") << 700 << int(EraseResult::NoReply);
        QTest::newRow("silence") << QByteArray() << 0 << int(EraseResult::NoReply);
    }
    void eraseReadsTheFourByteAcknowledgement()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, afterMs);
        QFETCH(int, result);
        Clock::ManualClock clock;
        ScriptedLink link(clock);
        LinkSession session(link, clock);
        link.arrive("stale bytes of an earlier reply");
        if (!reply.isEmpty())
            link.arrive(reply, quint64(afterMs));
        QCOMPARE(int(TextReportExchange(session).Erase()), result);
        QCOMPARE(commandsIn(link.written), QStringList{"ERASE"});
    }

    void eraseEmptiesTheSimulatedWelder()
    {
        SimulatorOptions o;
        o.welds = 5;
        Rig rig(o);
        QCOMPARE(TextReportExchange(rig.session).Erase(), EraseResult::Erased);
        QCOMPARE(rig.welder.engine().storedWelds(), 0);

        o.eraseFails = true;
        Rig refusing(o);
        QCOMPARE(TextReportExchange(refusing.session).Erase(), EraseResult::Failed);
        QCOMPARE(refusing.welder.engine().storedWelds(), 5);
    }

    // ---- Recovery ----

    void identificationNeedsBothReplies()
    {
        Rig rig;
        RecoveryExchange recovery(rig.session, rig.progress);
        QCOMPARE(recovery.ReadIdentification(), std::optional<QByteArray>("SN 24-00417 FW 3.12"));
        QCOMPARE(rig.welder.engine().commands(), (QStringList{"F", "4"}));

        SimulatorOptions o;
        o.silentAfterFrame = 1; // the count comes, the identification doesn't
        Rig quiet(o);
        RecoveryExchange silent(quiet.session, quiet.progress);
        QCOMPARE(silent.ReadIdentification(), std::nullopt);
    }

    // Deleted welds 1-5 and stored 6-10, slot 7 faulty: slots 1-6 are read,
    // the faulty one ends the run, and each good record goes to the dump as
    // it came (ending with its CR).
    void recoveryStopsAtTheFirstFaultyRecord()
    {
        QTemporaryDir dir;
        SimulatorOptions o;
        o.deletedWelds = 5;
        o.welds = 5;
        o.crcErrorRecords = {7};
        Rig rig(o);
        GridModel table;
        table.setGridRowCount(2);
        RecordDump dump(dir.filePath("dump.txt"));
        QList<int> stored;
        const RecoveryResult result =
            RecoveryExchange(rig.session, rig.progress)
                .RecoverSlots(4000, table, &dump, [&](int row) { stored << row; });

        QCOMPARE(int(result.end), int(RecoveryResult::End::FaultyRecord));
        QCOMPARE(result.good, 6);
        QCOMPARE(result.faulty, 1);
        QCOMPARE(result.rowsStored, 6);
        QCOMPARE(stored, (QList<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(table.gridRowCount(), 8); // header, six welds, the spare row
        QCOMPARE(rig.welder.engine().commands().count("6"), 7);
        QCOMPARE(rig.progress.activities.last(), QString("Skipping faulty records..."));

        const QList<weldersim::WeldRecord> deleted = weldersim::GenerateWelds(5, o.seed + 7919);
        QCOMPARE(table.cell(WeldTable::Dat::WeldNo, 1),
                 QString::fromLatin1(deleted[0].line.left(4)));
        QByteArray expected;
        for (const auto &w : deleted)
            expected += w.line + '\r';
        expected += rig.welder.engine().welds()[0].line + '\r';
        QFile file(dir.filePath("dump.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);
    }

    // Noise before a slot's record is no weld: the slot is asked again and
    // its own record is stored; a slot that only ever answers with noise is
    // skipped and named, and the slots after it are still read. Nothing
    // unchecked reaches the table or the dump.
    void noiseOnTheLineIsNeverARecoveredWeld_data()
    {
        QTest::addColumn<QSet<int>>("garbageFrames");
        QTest::addColumn<QList<int>>("skipped");
        // Frames: slot 1, slot 2 (and its retries), ...
        QTest::newRow("junk before one reply") << QSet<int>{2} << QList<int>{};
        QTest::newRow("junk before every try") << QSet<int>{2, 3, 4, 5} << QList<int>{2};
    }
    void noiseOnTheLineIsNeverARecoveredWeld()
    {
        QFETCH(QSet<int>, garbageFrames);
        QFETCH(QList<int>, skipped);
        QTemporaryDir dir;
        SimulatorOptions o;
        o.welds = 4;
        o.garbageFrames = garbageFrames;
        Rig rig(o);
        GridModel table;
        table.setGridRowCount(2);
        RecordDump dump(dir.filePath("dump.txt"));
        const RecoveryResult result =
            RecoveryExchange(rig.session, rig.progress).RecoverSlots(4000, table, &dump, {});

        QCOMPARE(result.skippedSlots, skipped);
        QCOMPARE(int(result.end), int(RecoveryResult::End::FaultyRecord)); // slot 5 is empty
        const auto welds = rig.welder.engine().welds();
        QByteArray expected;
        int row = 1;
        for (int slot = 1; slot <= 4; ++slot) {
            if (skipped.contains(slot))
                continue;
            QCOMPARE(table.cell(WeldTable::Dat::WeldNo, row++),
                     QString::fromLatin1(welds[slot - 1].line.left(4)));
            expected += welds[slot - 1].line + '\r';
        }
        QCOMPARE(result.good, 4 - int(skipped.size()));
        QCOMPARE(result.rowsStored, result.good);
        QFile file(dir.filePath("dump.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);
    }

    void slotAnsweredOnALaterTryIsStoredOnce()
    {
        SimulatorOptions o;
        o.welds = 2;
        o.delayedFrames = {1}; // slot 1's first reply comes after its try gave up
        o.delayMs = 1300;
        Rig rig(o);
        GridModel table;
        table.setGridRowCount(2);
        const RecoveryResult result =
            RecoveryExchange(rig.session, rig.progress).RecoverSlots(4000, table, nullptr, {});
        QCOMPARE(result.good, 2);
        QCOMPARE(table.cell(0, 1),
                 QString::fromLatin1(rig.welder.engine().welds()[0].line.left(4)));
        QCOMPARE(table.cell(0, 2),
                 QString::fromLatin1(rig.welder.engine().welds()[1].line.left(4)));
        QCOMPARE(int(result.end), int(RecoveryResult::End::FaultyRecord)); // slot 3 is empty
    }

    void silentSlotEndsTheRecoveryAfterFourTries()
    {
        SimulatorOptions o;
        o.welds = 5;
        o.silentAfterFrame = 2;
        Rig rig(o);
        GridModel table;
        table.setGridRowCount(2);
        const quint64 before = rig.clock.ticks();
        const RecoveryResult result =
            RecoveryExchange(rig.session, rig.progress).RecoverSlots(4000, table, nullptr, {});
        QCOMPARE(int(result.end), int(RecoveryResult::End::NotResponding));
        QCOMPARE(result.good, 2);
        QCOMPARE(rig.welder.engine().commands().count("6"), 2 + 4);
        QVERIFY(rig.clock.ticks() - before < 10000); // bounded
    }

    void stopRequestEndsBetweenSlots()
    {
        Rig rig;
        rig.progress.stopAtStep = 3;
        GridModel table;
        table.setGridRowCount(2);
        const RecoveryResult result =
            RecoveryExchange(rig.session, rig.progress).RecoverSlots(4000, table, nullptr, {});
        QCOMPARE(int(result.end), int(RecoveryResult::End::Stopped));
        QCOMPARE(result.good, 3);
    }

    // ---- The dump file ----

    void dumpIsMovedAsideAtItsCap()
    {
        QTemporaryDir dir;
        RecordDump dump(dir.filePath("dump.txt"), 100);
        const QByteArray record = QByteArray(39, 'r') + '\r';
        QVERIFY(dump.Append(record));
        QVERIFY(dump.Append(record));
        QVERIFY(!QFile::exists(dir.filePath("dump.1.txt")));
        QVERIFY(dump.Append("third " + record)); // 126 bytes would pass the cap
        QCOMPARE(QFileInfo(dir.filePath("dump.1.txt")).size(), 80);
        QCOMPARE(QFileInfo(dir.filePath("dump.txt")).size(), 46);
        // A dump that can't be written is skipped.
        RecordDump nowhere(dir.filePath("no/such/folder/dump.txt"));
        QVERIFY(!nowhere.Append(record));
    }
};

QTEST_GUILESS_MAIN(TestWelderMemory)
#include "tst_welder_memory.moc"
