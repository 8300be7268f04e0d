// The service panel's sending and reply readers over a scripted link on a
// manual clock: what goes on the wire, line endings, silence, time-outs that
// count from the last byte, control bytes and lines too long for their buffer.

#include "PanelChannelRig.h"
#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "service/IdentificationDataExchange.h"
#include "service/OwnerDataExchange.h"
#include "service/PanelEntries.h"
#include "service/PanelLink.h"
#include "texts/Tekstyekranowe.h"

#include <QtTest>

namespace {

struct Rig : ScriptedPanelRig {
    quint64 start = clock.ticks();
    quint64 took() { return clock.ticks() - start; }
    // The frames the panel wrote, deciphered and checked by the welder's side.
    QList<QByteArray> plainFrames() const
    {
        QList<QByteArray> frames;
        for (qsizetype at = 0; at + CommandFrameSize <= link.written.size();
             at += CommandFrameSize) {
            const auto plain =
                UnsealCommandFrame(QByteArrayView(link.written).sliced(at, CommandFrameSize));
            frames << (plain ? CommandFrameBytes(*plain) : QByteArray("bad frame"));
        }
        return frames;
    }
};

// A plain frame written out by hand: the leading bytes, blanks up to byte 25,
// the CRC (worked out on its own), CR LF.
QByteArray handFrame(const QByteArray &lead, quint16 crc)
{
    QByteArray f = lead + QByteArray(26 - lead.size(), ' ');
    f += char(crc >> 8);
    f += char(crc & 0xFF);
    return f + "\r\n";
}

enum Reader { Line, LineCr, Short };

// The panel's reader kinds, as a wait for the welder can be in one.
enum class Waiting { SingleLine, ShortRaw, MultiLine, FieldReply };

void readWith(PanelChannel &channel, Waiting reader)
{
    switch (reader) {
    case Waiting::SingleLine:
        channel.ReadPanelReplyLine();
        break;
    case Waiting::ShortRaw:
        channel.ReadShortRawReply();
        break;
    case Waiting::MultiLine:
        channel.ReadReplyLinesToLog();
        break;
    case Waiting::FieldReply:
        channel.ReadFieldReply(3);
        break;
    }
}

// A welder that keeps sending, a byte every 10 ms and never a line end, for `ms`.
void babble(ScriptedLink &link, int ms)
{
    for (int at = 0; at < ms; at += 10)
        link.arrive("z", quint64(at));
}

// The user's click on STOP at `clickAt` (ms after `start`), handled when the
// windows work next: the frame goes out on the link and the channel hears of
// it, as the panel's writeAtOnce does. Returns when the frame went (ms after
// `start`), -1 before then.
struct StopClick {
    StopClick(ScriptedPanelRig &rig, quint64 start, quint64 clickAt)
    {
        rig.progress.onPump = [&rig, this, start, clickAt] {
            if (sentAt < 0 && rig.clock.ticks() - start >= clickAt) {
                sentAt = qint64(rig.clock.ticks() - start);
                rig.link.written += "STOP";
                rig.channel.interrupt();
            }
            return false;
        };
    }
    qint64 sentAt = -1;
};

} // namespace

class TestPanelLink : public QObject {
    Q_OBJECT
private slots:
    void framesOnTheWire()
    {
        Rig rig;
        using namespace PanelEntries;
        rig.channel.SendPanelCommand(
            PanelCommand::BZerujLicznClick,
            IdentificationDataExchange::EntryFrame(IdentificationList::Operators, 1,
                                                   QStringLiteral("Jan Kowalski   ")));
        rig.channel.SendPanelCommand(PanelCommand::CBCzytajTraceabilityMouseDown,
                                     OwnerDataExchange::ConfigWordFrame(
                                         PanelCommand::CBCzytajTraceabilityMouseDown, 0x0112));
        rig.channel.SendPanelCommand(PanelCommand::PageControl1Change,
                                     OwnerDataExchange::OwnerReadFrame('L'));
        rig.channel.SendPanelCommand(PanelCommand::Button47Click,
                                     OwnerDataExchange::OwnerWriteFrame(PanelCommand::Button47Click,
                                                                        QStringLiteral("INW-7")));
        rig.channel.SendPanelCommand(PanelCommand::Button20Click,
                                     PanelCommandFrame(PanelCommand::Button20Click));
        rig.channel.SendPanelCommand(
            PanelCommand::SpeedButton21Click,
            IdentificationDataExchange::EntryFrame(IdentificationList::Locations, 0, QString()));

        const QList<QByteArray> frames = rig.plainFrames();
        QCOMPARE(frames.size(), 6);
        QCOMPARE(frames[0], handFrame(QByteArray("TZS\x01Jan Kowalski"), 0xD620));
        QCOMPARE(frames[1], handFrame(QByteArray("TZVZW\x12\x01XXXX-XXXXXXXXXXXX"), 0x0A05));
        QCOMPARE(frames[2], handFrame("TZVLRXXXXXX-XXXXXXXXXXXX", 0x1902));
        QCOMPARE(frames[3], handFrame("TZVNWINW-7", 0xAF5C));
        QCOMPARE(frames[4], handFrame("TZVAXXXXXXX-XXXXXXXXXXXX", 0xAFB0));
        QCOMPARE(frames[5], handFrame(QByteArray("TZ1\x00", 4), 0xBF0A));
        // Bytes 0-1 and 28-29 go plain, the rest enciphered.
        QCOMPARE(rig.link.written.left(2), QByteArray("TZ"));
        QVERIFY(rig.link.written.mid(2, 3) != QByteArray("S\x01J"));
        QCOMPARE(int(rig.timers.stopped.count(PanelTimer::Monitor)), 6);
    }

    void everyOwnerReadHasItsOwnCleanFrame()
    {
        Rig rig;
        for (int k = 0; k < 3; ++k)
            rig.link.arrive("text\r\n", quint64(100 + 1300 * k));
        const auto owner = OwnerDataExchange(rig.channel).ReadOwnerTexts();
        QVERIFY(owner.inventoryAnswered);
        const QList<QByteArray> frames = rig.plainFrames();
        QCOMPARE(frames.size(), 3);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(frames[k].left(26), QByteArray("TZV") + "LMN"[k] + "RXXXXXX-XXXXXXXXXXXX  ");
    }

    void plainCommandGoesAsItStands()
    {
        Rig rig;
        rig.channel.SendPanelCommand(PanelCommand::Button37Click,
                                     PanelCommandFrame(PanelCommand::Button37Click));
        QCOMPARE(rig.link.written, QByteArray("TZAXXXXXXXXXXXXXXXXXXXXXXY  \r\n"));
        QVERIFY(rig.timers.stopped.isEmpty());
    }

    void drainBeforeTheFrame_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("reply");
        // An old line waits on the link when the command goes out.
        QTest::newRow("bounded drain drops it")
            << int(PanelCommand::PageControl1Change) << QByteArray("new");
        QTest::newRow("no drain reads it") << int(PanelCommand::Button47Click) << QByteArray("old");
    }
    void drainBeforeTheFrame()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, reply);
        Rig rig;
        rig.link.arrive("old\r\n");
        rig.link.arrive("new\r\n", 5);
        rig.clock.advance(1); // the old line is waiting, the new one not yet
        QCOMPARE(
            rig.channel.Exchange(PanelCommand(command), PanelCommandFrame(PanelCommand(command))),
            reply);
    }

    void singleLineReaders_data()
    {
        QTest::addColumn<int>("reader");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("came");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("leftOnLink");
        QTest::newRow("CR LF") << int(Line) << QByteArray("OK\r\n") << true << QByteArray("OK")
                               << 0;
        QTest::newRow("CR only is no line")
            << int(Line) << QByteArray("OK\r") << false << QByteArray() << 0;
        QTest::newRow("LF only is no line")
            << int(Line) << QByteArray("OK\n") << false << QByteArray() << 0;
        QTest::newRow("CR inside stays")
            << int(Line) << QByteArray("a\rb\r\n") << true << QByteArray("a\rb") << 0;
        QTest::newRow("empty line is an answer")
            << int(Line) << QByteArray("\r\n") << true << QByteArray() << 0;
        QTest::newRow("zero byte ends the text")
            << int(Line) << QByteArray("ab\0cd\r\n", 7) << true << QByteArray("ab") << 0;
        QTest::newRow("CR reader, CR LF: LF stays")
            << int(LineCr) << QByteArray("v1\r\n") << true << QByteArray("v1") << 1;
        QTest::newRow("CR reader, CR only")
            << int(LineCr) << QByteArray("v1\r") << true << QByteArray("v1") << 0;
        QTest::newRow("short reply")
            << int(Short) << QByteArray("12;34\r\n") << true << QByteArray("12;34") << 0;
        QTest::newRow("only the first line")
            << int(Line) << QByteArray("one\r\ntwo\r\n") << true << QByteArray("one") << 5;
        QTest::newRow("over-long line keeps its first bytes")
            << int(Line) << QByteArray(1500, 'x') + "\r\n"
            << true << QByteArray(1000, 'x') << 0;
        QTest::newRow("over-long short reply") << int(Short) << QByteArray(400, 'y') + "\r\n"
                                               << true << QByteArray(300, 'y') << 0;
        QTest::newRow("CR as the last byte that fits") << int(Line) << QByteArray(999, 'x') + "\r\n"
                                                       << true << QByteArray(999, 'x') << 0;
    }
    void singleLineReaders()
    {
        QFETCH(int, reader);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, came);
        QFETCH(QByteArray, line);
        QFETCH(int, leftOnLink);
        Rig rig;
        rig.link.arrive(bytes, 10);
        QByteArray got;
        switch (reader) {
        case Line:
            got = rig.channel.ReadPanelReplyLine();
            break;
        case LineCr:
            got = rig.channel.ReadPanelReplyLineCr();
            break;
        case Short:
            got = rig.channel.ReadShortReply();
            break;
        }
        QCOMPARE(got, line);
        QCOMPARE(rig.replyLine, line);
        QCOMPARE(rig.channel.LineCame(), came);
        QCOMPARE(rig.link.BytesAvailable(), leftOnLink);
        QCOMPARE(rig.progress.log.size(), came ? 1 : (reader == Short ? 1 : 0));
        QCOMPARE(rig.timers.monitorEnabled, reader == Short ? 0 : 1);
    }

    void silence()
    {
        Rig rig;
        QCOMPARE(rig.channel.ReadPanelReplyLine(), QByteArray());
        QVERIFY(!rig.channel.LineCame());
        QCOMPARE(rig.took(), quint64(PanelChannel::LineWaitMs));
        QVERIFY(rig.progress.log.isEmpty());
        QCOMPARE(rig.timers.monitorEnabled, 1); // the monitor runs again all the same

        Rig quick;
        quick.replyLine = "the last reply";
        QCOMPARE(quick.channel.ReadShortReply(), QByteArray());
        QCOMPARE(quick.progress.log, QStringList{":Brak odpowiedzi zgrzewarki!"});
        QCOMPARE(quick.took(), quint64(PanelChannel::ShortWaitMs));
        QVERIFY(quick.replyLine.isEmpty());
    }

    void timeOutCountsFromTheLastByte()
    {
        // A byte every second: past 1200 ms from the start, never 1200 ms quiet.
        Rig slow;
        for (int k = 0; k < 4; ++k)
            slow.link.arrive(QByteArray(1, char('a' + k)), quint64(1000 * k));
        slow.link.arrive("\r\n", 4000);
        QCOMPARE(slow.channel.ReadPanelReplyLine(), QByteArray("abcd"));
        QVERIFY(slow.took() > 4000);

        // 1300 ms of quiet after the first byte ends the wait.
        Rig late;
        late.link.arrive("a");
        late.link.arrive("b\r\n", 1300);
        QCOMPARE(late.channel.ReadPanelReplyLine(), QByteArray());
        QVERIFY(!late.channel.LineCame());
    }

    void welderThatKeepsSendingCantHoldTheReader()
    {
        Rig rig;
        for (int k = 0; k < 300; ++k)
            rig.link.arrive("z", quint64(100 * k));
        QCOMPARE(rig.channel.ReadPanelReplyLine(), QByteArray());
        QVERIFY(rig.took() <= quint64(PanelChannel::ReplyBoundMs + PanelChannel::LineWaitMs));

        Rig lines;
        for (int k = 0; k < 300; ++k)
            lines.link.arrive("line\r\n", quint64(100 * k));
        lines.channel.ReadReplyLinesToLog();
        QVERIFY(lines.took()
                <= quint64(PanelChannel::MultiLineBoundMs + PanelChannel::ShortWaitMs));
    }

    // STOP clicked at any time while a reader waits for a line end that
    // never comes goes out within half a second; the figure is the slowest
    // click-to-frame time over clicks every 7 ms of the whole wait.
    void stopGoesOutWhileAReaderWaits_data()
    {
        QTest::addColumn<int>("reader");
        QTest::newRow("single line") << int(Waiting::SingleLine);
        QTest::newRow("short raw") << int(Waiting::ShortRaw);
        QTest::newRow("multi line") << int(Waiting::MultiLine);
        QTest::newRow("field reply") << int(Waiting::FieldReply);
    }
    void stopGoesOutWhileAReaderWaits()
    {
        QFETCH(int, reader);
        qint64 slowest = 0;
        quint64 waitMs = 0;
        for (quint64 clickAt = 0;; clickAt += 7) {
            Rig rig;
            babble(rig.link, PanelChannel::MultiLineBoundMs + 5000);
            StopClick click(rig, rig.start, clickAt);
            readWith(rig.channel, Waiting(reader));
            if (click.sentAt < 0) {
                waitMs = rig.took();
                break;
            }
            QCOMPARE(rig.link.written, QByteArray("STOP"));
            slowest = qMax(slowest, click.sentAt - qint64(clickAt));
        }
        QVERIFY(waitMs >= quint64(PanelChannel::ReplyBoundMs)); // the reader really waited
        QVERIFY2(slowest <= 500, qPrintable(QString::number(slowest)));
        qInfo("STOP click to frame, at worst over a wait of %d ms: %d ms (manual clock)",
              int(waitMs), int(slowest));
    }

    // The reply waited for comes before what answers the stop; that answer
    // goes to the log and is not taken as the next reply. The stop ends the
    // command: nothing more is sent.
    void stopAnswerGoesToTheLogNotIntoAReply()
    {
        Rig rig;
        StopClick click(rig, rig.start, 100);
        rig.link.arrive("REPLY\r\n", 300);
        rig.link.arrive("ZATRZYMANO\r\n", 350);
        QCOMPARE(rig.channel.ReadPanelReplyLineToLog(), QByteArray("REPLY"));
        QVERIFY(click.sentAt >= 100 && click.sentAt <= 150);
        QCOMPARE(rig.progress.log, (QStringList{"REPLY", "ZATRZYMANO"}));
        QCOMPARE(rig.channel.givenUp(), PanelChannel::GiveUp::Stopped);
        rig.link.arrive("LATE\r\n", 10);
        QCOMPARE(rig.channel.Exchange(PanelCommand::Button5Click,
                                      PanelCommandFrame(PanelCommand::Button5Click)),
                 QByteArray());
        QCOMPARE(rig.link.written, QByteArray("STOP"));
    }

    // A welder that keeps sending without a line end: the first reader gives
    // up at its bound, every later one of the exchange at once, and nothing
    // more is sent.
    void chainOfReadsGivesUpAsAWhole()
    {
        Rig rig;
        babble(rig.link, 4 * PanelChannel::ReplyBoundMs);
        for (int k = 0; k < 4; ++k) {
            rig.channel.SendPanelCommand(PanelCommand::Button47Click,
                                         PanelCommandFrame(PanelCommand::Button47Click));
            QCOMPARE(rig.channel.ReadShortReply(), QByteArray());
        }
        QVERIFY(rig.took() <= quint64(PanelChannel::ReplyBoundMs + PanelChannel::PumpEveryMs));
        QCOMPARE(rig.channel.givenUp(), PanelChannel::GiveUp::Bound);
        QCOMPARE(rig.link.written.size(), CommandFrameSize);
    }

    // The progress window's cancel ends the wait within a pump, and the rest
    // of the exchange with it.
    void cancelEndsTheWait_data()
    {
        QTest::addColumn<int>("reader");
        QTest::newRow("single line") << int(Waiting::SingleLine);
        QTest::newRow("multi line") << int(Waiting::MultiLine);
    }
    void cancelEndsTheWait()
    {
        QFETCH(int, reader);
        Rig rig;
        babble(rig.link, PanelChannel::MultiLineBoundMs);
        rig.progress.onPump = [&rig] { return rig.took() >= 2000; };
        readWith(rig.channel, Waiting(reader));
        QVERIFY(rig.took() >= 2000);
        QVERIFY(rig.took() <= 2000 + PanelChannel::PumpEveryMs + LinkSession::IdleSliceMs);
        QCOMPARE(rig.channel.givenUp(), PanelChannel::GiveUp::Stopped);
        rig.channel.SendPanelCommand(PanelCommand::Button47Click,
                                     PanelCommandFrame(PanelCommand::Button47Click));
        QVERIFY(rig.link.written.isEmpty());
    }

    // A reader that waits long calls the long-wait hook (the progress
    // window, with its cancel) once; a reply in time does not.
    void longWaitHook()
    {
        Rig slow;
        babble(slow.link, PanelChannel::ReplyBoundMs);
        QList<quint64> calls;
        slow.channel.setLongWaitHook([&] { calls << slow.took(); });
        slow.channel.ReadPanelReplyLine();
        slow.channel.ReadPanelReplyLine();
        QCOMPARE(calls.size(), 1);
        QVERIFY(calls[0] >= quint64(PanelChannel::LongWaitMs));
        QVERIFY(calls[0] <= quint64(PanelChannel::LongWaitMs + LinkSession::IdleSliceMs));

        Rig quick;
        bool called = false;
        quick.channel.setLongWaitHook([&] { called = true; });
        quick.link.arrive("OK\r\n", 1000);
        QCOMPARE(quick.channel.ReadPanelReplyLine(), QByteArray("OK"));
        QVERIFY(!called);
    }

    // A silent welder: the windows work all through the wait.
    void windowsWorkThroughASilentWait()
    {
        Rig rig;
        QList<quint64> pumps;
        rig.progress.onPump = [&] {
            pumps << rig.took();
            return false;
        };
        rig.channel.ReadReplyLinesToLog(); // a pause, then a quiet link
        QVERIFY(!pumps.isEmpty());
        for (qsizetype k = 1; k < pumps.size(); ++k)
            QVERIFY(pumps[k] - pumps[k - 1]
                    <= quint64(PanelChannel::PumpEveryMs + LinkSession::IdleSliceMs));
        QVERIFY(rig.took() - pumps.last()
                <= quint64(PanelChannel::PumpEveryMs + LinkSession::IdleSliceMs));
    }

    void replyLinesToLog()
    {
        Rig rig;
        rig.link.arrive(QByteArray("ab\x7d\x7e\x01"
                                   "c\r\n\r\n",
                                   10),
                        100);
        rig.link.arrive("second\n", 900);   // within 600 ms of the last byte
        rig.link.arrive("third\r\n", 2000); // after 600 ms of quiet: not read
        rig.channel.ReadReplyLinesToLog();
        QCOMPARE(rig.progress.log, (QStringList{"ab   c", "second"}));
        QVERIFY(rig.progress.pumps >= 2);
        QVERIFY(rig.replyLine.isEmpty());
        QCOMPARE(rig.timers.monitorEnabled, 0);
    }

    void fieldReply()
    {
        Rig rig;
        const QByteArray a = QByteArray("Jan Kowalski").leftJustified(20, ' ');
        const QByteArray b = QByteArray("Anna Nowak").leftJustified(20, ' ');
        rig.link.arrive(a + ";" + b + "\r\n", 200);
        const auto fields = rig.channel.ReadFieldReply(5);
        QVERIFY(fields);
        QCOMPARE(*fields, (QStringList{a, b, "", "", ""}));
        // CR LF ends one line: it is logged once.
        QCOMPARE(rig.progress.log.size(), 1);
        QCOMPARE(rig.link.BytesAvailable(), 0);
        QCOMPARE(rig.progress.notResponding, 0);
        QCOMPARE(rig.timers.monitorEnabled, 1);

        Rig later;
        later.link.arrive("\r\nfirst\r\nsecond\r\n", 100);
        QCOMPARE(later.channel.ReadFieldReply(3), (std::optional<QStringList>({"first", "", ""})));
        QCOMPARE(later.progress.log, (QStringList{"first", "second"}));

        Rig silent;
        QVERIFY(!silent.channel.ReadFieldReply(5));
        QCOMPARE(silent.progress.notResponding, 1);
        QCOMPARE(silent.timers.monitorEnabled, 1);
    }
};

QTEST_GUILESS_MAIN(TestPanelLink)
#include "tst_panellink.moc"
