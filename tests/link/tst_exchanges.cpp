// The exchanges with the welder on their own, without windows: the simulated
// welder in memory on a manual clock, and recording stand-ins for the
// progress window and the questions.

#include "InMemoryWelder.h"
#include "ScriptedLink.h"
#include "link/CommPort.h"
#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "link/WelderSearchExchange.h"
#include "link/ZwrotnicaDanych.h"
#include "records/GridData.h"
#include "records/GridModel.h"
#include "records/RecordLine.h"
#include "records/WeldTable.h"
#include "texts/Tekstyekranowe.h"
#include "transfers/ReplyReaders.h"
#include "transfers/WeldDownloadExchange.h"
#include "transfers/WeldDownloadFormat.h"
#include "weldersim/WeldData.h"

#include <QtTest>
#include <cstring>

using weldersim::SimulatorOptions;

namespace {

struct RecordingProgress final : ExchangeProgress {
    QStringList activities, log;
    int notResponding = 0;
    int stopAfterSteps = -1; // asks to stop at this step (counted from 0)
    int steps = 0;
    void showActivity(const TextPair &text) override { activities << text.text(1); }
    void setProgress(int, int) override {}
    bool stopRequested() override { return stopAfterSteps >= 0 && steps++ >= stopAfterSteps; }
    void welderNotResponding() override { ++notResponding; }
    void logLine(const QString &line) override { log << line; }
};

struct ScriptedQuestions final : ExchangeQuestions {
    QList<Prompt::Button> answers;
    QStringList asked;
    Prompt::Button ask(Prompt::Kind, const TextPair &text, int) override
    {
        asked << text.text(1);
        return answers.isEmpty() ? Prompt::Cancel : answers.takeFirst();
    }
};

// A welder in memory with its own manual clock and a session on it.
struct Rig {
    explicit Rig(SimulatorOptions o = {}) : welder(std::move(o), clock), session(welder, clock)
    {
        if (!welder.load())
            qFatal("welds");
    }
    void open()
    {
        welder.SetPortName(QStringLiteral("COM3"));
        welder.Open();
    }
    Clock::ManualClock clock;
    InMemoryWelder welder;
    LinkSession session;
    RecordingProgress progress;
    ScriptedQuestions questions;
};

// A link that always has bytes and never a CR; each read of `perRead` bytes
// takes `msPerRead` of the clock.
struct BabblingLink final : WelderLink {
    BabblingLink(Clock::ManualClock &clock, int perRead, int msPerRead)
        : clock(clock), perRead(perRead), msPerRead(msPerRead)
    {
    }
    int BytesAvailable() override { return perRead; }
    int Read(void *buffer, int count) override
    {
        const int n = qMin(count, perRead);
        std::memset(buffer, 'x', size_t(n));
        clock.advance(quint64(msPerRead));
        read += n;
        return n;
    }
    quint8 ReadByte() override { return 'x'; }
    void WriteByte(quint8) override {}
    void WaitForInput(int) override {}
    int ByteTimeUs() const override { return 87; }
    Clock::ManualClock &clock;
    int perRead, msPerRead;
    qint64 read = 0;
};

} // namespace

class TestExchanges : public QObject {
    Q_OBJECT
private slots:
    // A record reply that never ends: given up within its time while bytes
    // keep coming, and beyond the longest record line however fast they come.
    void recordReplyEndsWhileBytesKeepComing_data()
    {
        QTest::addColumn<int>("perRead");
        QTest::addColumn<int>("msPerRead");
        QTest::addColumn<qint64>("mostRead");
        QTest::newRow("slow bytes, the time runs out") << 1 << 10 << qint64(101);
        QTest::newRow("fast bytes, too long for a record")
            << 4096 << 0 << qint64(ReplyReaders::RecordReplyMaxLength + 512);
    }
    void recordReplyEndsWhileBytesKeepComing()
    {
        QFETCH(int, perRead);
        QFETCH(int, msPerRead);
        QFETCH(qint64, mostRead);
        Clock::ManualClock clock;
        BabblingLink link(clock, perRead, msPerRead);
        LinkSession session(link, clock);
        QCOMPARE(ReadRecordReply(session), std::nullopt);
        QVERIFY2(link.read <= mostRead, qPrintable(QString::number(link.read)));
    }

    // The window's work (the idle hook) runs while a reply is still on the
    // line, in time the wait is sure to last, and never once the reply's last
    // bytes are due: the next request can go out as soon as the reply is in.
    void windowWorkStaysOffAReplysLastBytes_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("leastRuns");
        QTest::newRow("record line")
            << "record" << QByteArray(RecordLine::MinimumLength, '7') + "\r\n"
            << 1;
        QTest::newRow("measurement block")
            << "block" << QByteArray(MeasurementBlockSize, '\x01') + "\r\n"
            << 1;
        QTest::newRow("count line") << "line" << QByteArray("200\r\n") << 0;
    }
    void windowWorkStaysOffAReplysLastBytes()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, reply);
        QFETCH(int, leastRuns);
        Clock::ManualClock clock;
        ScriptedLink link(clock);
        LinkSession session(link, clock);
        const quint64 start = clock.ticks();
        // As the line brings it at 115200 baud: 23 bytes every 2 ms.
        constexpr int Piece = 23;
        quint64 lastAt = 0;
        for (int at = 0; at < reply.size(); at += Piece)
            link.arrive(reply.mid(at, Piece), lastAt += 2);
        QStringList runs; // when, and the time to spare
        session.setIdle([&](int spareMs) {
            const quint64 now = clock.ticks() - start;
            runs << QStringLiteral("%1+%2").arg(now).arg(spareMs);
            QVERIFY(spareMs > 0);
            QVERIFY(now + quint64(spareMs) <= lastAt);
        });
        QByteArray got;
        if (reader == "record")
            got = ReadRecordReply(session).value_or("none") + "\n";
        else if (reader == "block")
            got = ReadMeasurementBlock(session).value_or("none") + "\r\n";
        else
            got = session.ReadReplyLine() + "\r\n";
        QCOMPARE(got, reply);
        QCOMPARE(link.BytesAvailable(), 0);
        QVERIFY2(runs.size() >= leastRuns, qPrintable(runs.join(' ')));
    }

    // A silent welder: the window's work runs again and again while the
    // link stays quiet, and the wait still ends in its time, however long
    // that work takes.
    void quietLinkKeepsWindowsLiveWithinTheWait_data()
    {
        QTest::addColumn<int>("workMs");
        QTest::addColumn<int>("leastRuns");
        QTest::newRow("quick work") << 0 << 15;
        QTest::newRow("slow work") << 40 << 7;
        QTest::newRow("work longer than the wait") << 700 << 1;
    }
    void quietLinkKeepsWindowsLiveWithinTheWait()
    {
        QFETCH(int, workMs);
        QFETCH(int, leastRuns);
        Clock::ManualClock clock;
        ScriptedLink link(clock);
        LinkSession session(link, clock);
        int runs = 0;
        session.setIdle([&](int spareMs) {
            QCOMPARE(spareMs, 0);
            clock.advance(quint64(workMs));
            ++runs;
        });
        const quint64 start = clock.ticks();
        QCOMPARE(session.ReadReplyLine(), QByteArray());
        QVERIFY2(runs >= leastRuns, qPrintable(QString::number(runs)));
        QVERIFY(clock.ticks() - start >= quint64(LinkSession::ByteWaitMs));
        QVERIFY(clock.ticks() - start <= quint64(LinkSession::ByteWaitMs + workMs));
    }

    void searchFindsTheWelderOnItsPortAndSpeed()
    {
        SimulatorOptions o;
        o.memorySlots = 499;
        Rig rig(o);
        const auto result =
            WelderSearchExchange(rig.welder, rig.session, rig.progress, rig.questions).Run();
        QVERIFY(result.welder.connected);
        QVERIFY(!result.aborted);
        QCOMPARE(result.welder.portName, QString("\\\\.\\COM3"));
        QCOMPARE(result.slotCount, std::optional<int>(499));
        QCOMPARE(result.welder.model, QByteArray("SOLVA ZX-400"));
        QCOMPARE(result.welder.serialLine, QByteArray("SN 24-00417 FW 3.12"));
        QCOMPARE(rig.welder.BaudRate(), 115200);
        // Both passes over 50 ports took their full waits on the manual clock, at once.
        QVERIFY(rig.clock.waited() > 1500);
        QVERIFY(rig.questions.asked.isEmpty());
    }

    void searchStopsWhenAskedBetweenPorts()
    {
        Rig rig;
        rig.progress.stopAfterSteps = 10;
        const auto result =
            WelderSearchExchange(rig.welder, rig.session, rig.progress, rig.questions).Run();
        QVERIFY(result.aborted);
        QVERIFY(!result.welder.connected);
        QCOMPARE(rig.progress.log.size(), 10);
    }

    void downloadRetriesALateRecordAndStoresItOnce()
    {
        SimulatorOptions o;
        o.welds = 3;
        o.delayedFrames = {2}; // the first request of weld 1
        o.delayMs = 1300;
        Rig rig(o);
        rig.open();
        WeldDownloadExchange download(rig.session, rig.progress);
        QCOMPARE(download.ReadWeldCount(), std::optional<int>(3));
        GridModel table;
        WeldTable::resetTable(table.cells(), WeldTable::KindDat, 1);
        QList<int> stored;
        const DownloadResult result = download.DownloadWelds(3, false, QStringLiteral("."), table,
                                                             [&](int row) { stored << row; });
        QCOMPARE(int(result.end), int(DownloadResult::End::Completed));
        QCOMPARE(result.rowsStored, 3);
        QCOMPARE(stored, QList<int>({1, 2, 3}));
        QCOMPARE(table.gridRowCount(), 5); // header, three welds, the spare row
        const auto welds = rig.welder.engine().welds();
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(table.cell(0, r), QString::fromLatin1(welds[r - 1].line.left(4)));
        QCOMPARE(rig.welder.engine().commands().count("3"), 4);
    }

    void downloadEndsWhenAWeldGoesUnansweredFourTimes()
    {
        SimulatorOptions o;
        o.welds = 5;
        o.silentAfterFrame = 3; // count, welds 1 and 2
        Rig rig(o);
        rig.open();
        WeldDownloadExchange download(rig.session, rig.progress);
        QCOMPARE(download.ReadWeldCount(), std::optional<int>(5));
        GridModel table;
        const DownloadResult result = download.DownloadWelds(5, true, ".", table, {});
        QCOMPARE(int(result.end), int(DownloadResult::End::NotResponding));
        QCOMPARE(result.rowsStored, 2);
        QCOMPARE(rig.welder.engine().commands().count("3"), 2 + 4);
    }

    // Bytes before a measurement block push its end out behind it: such a
    // block is asked for again, and only the welder's own series are stored.
    // A weld whose block never comes alone stops the pass, its series empty.
    void measurementBlockNotAloneIsAskedAgain_data()
    {
        // Frames: the count 1, the records 2-4, then the blocks.
        QTest::addColumn<QList<int>>("garbageFrames");
        QTest::addColumn<int>("blockRequests");
        QTest::addColumn<int>("weldsWithSeries");
        QTest::newRow("first block") << QList<int>{5} << 4 << 3;
        QTest::newRow("twice in a row") << QList<int>{6, 7} << 5 << 3;
        QTest::newRow("last block") << QList<int>{7} << 4 << 3;
        QTest::newRow("never alone") << QList<int>{6, 7, 8, 9} << 5 << 1;
    }
    void measurementBlockNotAloneIsAskedAgain()
    {
        QFETCH(QList<int>, garbageFrames);
        QFETCH(int, blockRequests);
        QFETCH(int, weldsWithSeries);
        SimulatorOptions o;
        o.welds = 3;
        o.garbageFrames = QSet<int>(garbageFrames.begin(), garbageFrames.end());
        Rig rig(o);
        rig.open();
        WeldDownloadExchange download(rig.session, rig.progress);
        QCOMPARE(download.ReadWeldCount(), std::optional<int>(3));
        GridModel table;
        WeldTable::resetTable(table.cells(), WeldTable::KindDat, 1);
        const DownloadResult result = download.DownloadWelds(3, true, ".", table, {});
        QCOMPARE(result.end == DownloadResult::End::Completed, weldsWithSeries == 3);
        QCOMPARE(result.measurementPassStopped, weldsWithSeries < 3);
        QCOMPARE(rig.welder.engine().commands().count("V1"), blockRequests);
        for (int r = 1; r <= 3; ++r)
            for (int i = 0; i < 4; ++i)
                QCOMPARE(table.cell(WeldTable::Dat::SeriesWeldVoltage + i, r),
                         r <= weldsWithSeries ? WeldDownload::formatMeasurementSeries(
                             weldersim::MeasurementBlock(r), i, ".")
                                              : QString());
        int without = 0;
        const QString numbers = WeldDownload::weldsWithoutSeries(table.cells(), 3, &without);
        QCOMPARE(without, 3 - weldsWithSeries);
        QCOMPARE(numbers, weldsWithSeries < 3 ? QString("2-3") : QString());
    }

    // A line the welder sent on its own just before the register's reply is
    // taken for it; the register's late reply is dropped, not read as the
    // weld count (which would say the memory is empty).
    void registerReplyBehindAForeignLineIsNotTheCount()
    {
        Clock::ManualClock clock;
        ScriptedLink link(clock);
        LinkSession session(link, clock);
        RecordingProgress progress;
        link.arrive("ZGRZEWANIE PRZERWANE (STOP)\r\n", 1);
        link.arrive("0\r\n", 650);   // the register, after the foreign line was read
        link.arrive("12\r\n", 1000); // the count
        WeldDownloadExchange download(session, progress);
        QCOMPARE(download.ReadConfigRegister(), std::optional<int>());
        QCOMPARE(download.ReadWeldCount(), std::optional<int>(12));
    }

    // The welds without series as the message names them: runs of
    // consecutive numbers as spans, other texts as they stand.
    void weldsWithoutSeriesAreNamedAsSpans()
    {
        GridData grid;
        grid.setRowCount(8);
        const char *numbers[] = {"0001", "0002", "0003", "0004", "0006", "abc", "0008"};
        const bool withSeries[] = {false, true, false, false, false, false, true};
        for (int r = 1; r <= 7; ++r) {
            grid.setCell(0, r, QString::fromLatin1(numbers[r - 1]));
            if (withSeries[r - 1])
                grid.setCell(WeldTable::Dat::SeriesWeldVoltage, r, QStringLiteral("39.5"));
        }
        int count = 0;
        QCOMPARE(WeldDownload::weldsWithoutSeries(grid, 7, &count), QString("1, 3-4, 6, abc"));
        QCOMPARE(count, 5);
    }

    // A drain ends at once when nothing is waiting: it doesn't wait for more.
    void drainOfAQuietLinkReturnsAtOnce()
    {
        Clock::ManualClock clock;
        ScriptedLink link(clock);
        const quint64 start = clock.ticks();
        DrainLink(link, clock, 30);
        QCOMPARE(link.waits, 0);
        QCOMPARE(clock.ticks(), start);
        link.arrive("stale");
        DrainLink(link, clock, 30);
        QCOMPARE(link.BytesAvailable(), 0);
        QCOMPARE(link.waits, 0);
    }

    void droppedLinkIsACommError()
    {
        SimulatorOptions o;
        o.welds = 30;
        o.dropAfterFrame = 3;
        o.reconnectMs = -1;
        Rig rig(o);
        rig.open();
        WeldDownloadExchange download(rig.session, rig.progress);
        QVERIFY(download.ReadWeldCount());
        GridModel table;
        QVERIFY_THROWS_EXCEPTION(ECommError, download.DownloadWelds(30, false, ".", table, {}));
        QCOMPARE(rig.welder.engine().drops(), 1);
        QVERIFY(!rig.welder.PortOpened());
    }
};

QTEST_GUILESS_MAIN(TestExchanges)
#include "tst_exchanges.moc"
