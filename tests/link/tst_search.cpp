// The welder search and connection through the main window's handler: most
// cases against the simulated welder in memory on a manual clock, the search
// end to end on a pseudo-terminal behind COM3.

#include "ScriptedLink.h"
#include "WelderBench.h"
#include "link/LinkSession.h"
#include "link/WelderSearchExchange.h"
#include "link/WyszukiwanieZgrzewarki.h"
#include "records/StringGrid.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <unistd.h>

using namespace welderbench;
using weldersim::SimulatorOptions;

namespace {

QStringList memoLines()
{
    return searchWindow().Memo1->toPlainText().split('\n', Qt::SkipEmptyParts);
}

QStringList portLines(int from, int to)
{
    QStringList lines;
    for (int n = from; n <= to; ++n)
        lines << QStringLiteral("Serial port COM%1 ?").arg(n);
    return lines;
}

} // namespace

class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void identificationLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("three letters") << QByteArray("ZX4\r\n") << true << QByteArray("ZX4");
        QTest::newRow("lone LF") << QByteArray("\n") << true << QByteArray();
        QTest::newRow("LF without CR") << QByteArray("ZX4\n") << true << QByteArray("ZX4");
        QTest::newRow("one CR only") << QByteArray("ZX\r\r\n") << true << QByteArray("ZX\r");
        QTest::newRow("fills the buffer") << QByteArray(30, 'M') + "\r\n"
                                          << true << QByteArray(30, 'M');
        QTest::newRow("ends past the buffer") << QByteArray(31, 'M') + "\r\n"
                                              << false << QByteArray();
        QTest::newRow("no LF") << QByteArray("ZX4\r") << false << QByteArray();
    }
    void identificationLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        QFETCH(QByteArray, text);
        const auto got = WelderSearch::identificationText(line);
        QCOMPARE(got.has_value(), valid);
        if (valid)
            QCOMPARE(*got, text);
    }

    // The reply-line reader on a link that delivers what we script.
    void replyLines()
    {
        Clock::ManualClock clock;
        ScriptedLink link(clock);
        LinkSession session(link, clock);
        const auto reply = [&](const QByteArray &bytes) {
            link.arrive(bytes, 100);
            return session.ReadReplyLine();
        };
        QCOMPARE(reply("1234\r\n"), QByteArray("1234"));
        QCOMPARE(reply(""), QByteArray()); // no answer clears the earlier one
        QCOMPARE(reply("A\rB\nC\r\n"), QByteArray("A\rB\nC"));
        QCOMPARE(reply(QByteArray(10001, 'x') + "\r\n"), QByteArray()); // no line end in time
        session.drain(64); // the rest of the over-long line
        // The wait runs from the last byte: a line that trickles in is read whole.
        link.arrive("12", 500);
        link.arrive("34", 1000);
        link.arrive("\r\n", 1500);
        QCOMPARE(session.ReadReplyLine(), QByteArray("1234"));
        link.arrive("56\r\n", 601); // silence longer than the byte wait
        QCOMPARE(session.ReadReplyLine(), QByteArray());
    }

    // A welder that trickles bytes without ever ending the line (noise, a
    // byte every few hundred milliseconds): the reader gives up within its
    // bound instead of waiting for the whole buffer, and a line that then
    // comes whole is read again.
    void replyLineOfATricklingWelderIsBounded_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::newRow("a byte every 500 ms") << 500;
        QTest::newRow("a byte every 5 ms") << 5;
        QTest::newRow("a byte every ms") << 1;
    }
    void replyLineOfATricklingWelderIsBounded()
    {
        QFETCH(int, gapMs);
        Clock::ManualClock clock;
        ScriptedLink link(clock);
        LinkSession session(link, clock);
        const int bytes = LinkSession::ReplyLineBoundMs / gapMs + 50;
        for (int k = 1; k <= bytes; ++k)
            link.arrive("x", quint64(k) * quint64(gapMs));
        const quint64 start = clock.ticks();
        QCOMPARE(session.ReadReplyLine(), QByteArray());
        const quint64 took = clock.ticks() - start;
        QVERIFY2(took <= quint64(LinkSession::ReplyLineBoundMs + gapMs),
                 qPrintable(QString::number(took)));

        clock.advance(quint64(bytes) * quint64(gapMs));
        session.drain(64);
        link.arrive("0020\r\n", 10);
        QCOMPARE(session.ReadReplyLine(), QByteArray("0020"));
    }

    void findsWelderInSecondPass_data()
    {
        QTest::addColumn<bool>("newer");
        QTest::addColumn<int>("memorySlots");
        QTest::addColumn<int>("slotCount");
        QTest::newRow("newer, 4000 slots") << true << 4000 << 4000;
        QTest::newRow("newer, 499 slots") << true << 499 << 499;
        QTest::newRow("older") << false << 4000 << 123;
    }
    void findsWelderInSecondPass()
    {
        QFETCH(bool, newer);
        QFETCH(int, memorySlots);
        QFETCH(int, slotCount);
        SimulatorOptions o;
        o.newerProtocol = newer;
        o.memorySlots = memorySlots;
        o.model = "ZX\x01"
                  "4";
        o.serialLine = "SN 7\x1b[0m <b>x</b>";
        MemoryBench bench(o);
        TMForm &form = *bench.form;
        form.WeldSlotCount = 123;
        // A table the user is working on: a reconnect must not cut it.
        form.ResetWeldTable("DAT");
        form.Grid->setRowCount(6);
        form.Grid->setCell(3, 5, "kept");

        form.SBWyszukajZgrzewarkeClick();

        QVERIFY(form.WelderConnected);
        QCOMPARE(form.NewerProtocol, newer);
        QCOMPARE(form.WeldSlotCount, slotCount);
        QCOMPARE(form.WelderModel, QString("ZX\x01"
                                           "4"));
        QStringList expected = portLines(1, 50) + portLines(1, 3);
        expected << "Serial port COM3  OK!";
        QCOMPARE(memoLines(), expected);
        QVERIFY(!searchWindow().isVisible());
        QVERIFY(form.Grid->isHidden());
        QCOMPARE(form.Grid->rowCount(), 6);
        QCOMPARE(form.Grid->cell(3, 5), QString("kept"));
        QCOMPARE(bench.welder->BaudRate(), 115200);
        QVERIFY(bench.welder->PortOpened());
        if (newer) {
            QCOMPARE(form.WelderSerial, QString("SN 7\x1b[0m <b>x</b>"));
            QCOMPARE(form.statusText(1), QString("SN 7 [0m <b>x</b>"));
            QCOMPARE(form.StatusPanels[1]->textFormat(), Qt::PlainText);
        }
        QCOMPARE(form.statusText(0), QString("Welder connected..."));
        // The transfer tool bar is the newer protocol's.
        QCOMPARE(form.ToolBarPobieranieDanych->isHidden(), !newer);
        const QStringList log = bench.eventLog();
        QCOMPARE(log.size(), expected.size() + (newer ? 2 : 1));
        QVERIFY(log.last().endsWith("] Welder connected"));
        for (const QString &line : log)
            QVERIFY2(!line.contains('\x1b'), qPrintable(line));
    }

    // The search end to end: the program's own serial port and data port
    // switch, the welder on a pseudo-terminal.
    void findsWelderOnTheTerminal()
    {
        Bench bench;
        QVERIFY(bench.startWelder(SimulatorOptions{}));
        bench.form->SBWyszukajZgrzewarkeClick();
        QVERIFY(bench.form->WelderConnected);
        QVERIFY(bench.form->NewerProtocol);
        QCOMPARE(bench.form->WelderModel, QString("SOLVA ZX-400"));
        QCOMPARE(memoLines().last(), QString("Serial port COM3  OK!"));
        QCOMPARE(WelderPort.BaudRate(), 115200);
        QVERIFY(WelderPort.PortOpened());
    }

    void abortEndsSearchAfterThePortInProgress()
    {
        Bench bench;
        SimulatorOptions o;
        QVERIFY(bench.startWelder(o));
        // The probe of COM3 at 19200 gets no answer and takes its time: abort then.
        whenReady(
            [] {
                return Wyszukaj && Wyszukaj->isVisible()
                       && Wyszukaj->Memo1->toPlainText().contains("COM3 ?");
            },
            [] { Wyszukaj->SBPrzerwij->click(); });
        bench.form->SBWyszukajZgrzewarkeClick();
        QVERIFY(bench.form->SearchAborted);
        QVERIFY(!bench.form->WelderConnected);
        QCOMPARE(memoLines(), portLines(1, 3));
        QCOMPARE(bench.prompts->asked.size(), 1); // only the cable question, no retry dialog
    }

    void silentWelderGivesRetryDialog()
    {
        SimulatorOptions o;
        o.speed = 57600; // answers neither pass
        MemoryBench bench(o, 0);
        bench.prompts->answers = {Prompt::Ok, Prompt::Cancel};
        bench.form->SBWyszukajZgrzewarkeClick();
        QVERIFY(!bench.form->WelderConnected);
        QVERIFY(bench.form->SearchAborted);
        const auto &asked = bench.prompts->asked;
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].text, QStringLiteral("Upewnij się że zgrzewarka podłaczona jest do "
                                               "komputera odpowiednim kablem transmisji i "
                                               "naciśnij OK."));
        QCOMPARE(asked[1].kind, Prompt::Kind::Error);
        QCOMPARE(asked[1].text, QStringLiteral("Zgrzewarka nie odpowiada. Sprawdź kabel lub "
                                               "wyłącz a nastepnie włącz zgrzewarkę!"));
        QCOMPARE(memoLines(), portLines(1, 50) + portLines(1, 50));
    }

    void cancelledCableQuestionChangesNothing()
    {
        MemoryBench bench;
        bench.prompts->answers = {Prompt::Cancel};
        bench.form->WelderConnected = true;
        bench.form->Grid->show();
        bench.form->SBWyszukajZgrzewarkeClick();
        QVERIFY(bench.form->WelderConnected);
        QVERIFY(!bench.form->Grid->isHidden());
        QVERIFY(!Wyszukaj || Wyszukaj->Memo1->toPlainText().isEmpty());
    }

    void newerWelderWithoutSerialLineStaysConnected()
    {
        SimulatorOptions o;
        o.silentAfterFrame = 2; // probe and identification answered, "4" not
        MemoryBench bench(o);
        bench.form->TimerStatusPolaczenia->stop();
        bench.form->SBWyszukajZgrzewarkeClick();
        QVERIFY(bench.form->WelderConnected);
        QVERIFY(bench.form->NewerProtocol);
        QVERIFY(bench.form->WelderSerial.isEmpty());
        QVERIFY(bench.form->TimerStatusPolaczenia->isActive());
        QVERIFY(bench.progress->isHidden());
        QVERIFY(!bench.progress->IsRed());
        QVERIFY(bench.form->statusText(0).isEmpty());
    }
};

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
