// The weld memory page's exchanges and frames: dumps, counters, the field
// change of a stored weld, the presence check and measurement series, the
// service barcodes' plain lines and the USB host chip's commands, against
// the simulated welder in memory on a manual clock.

#include "InMemoryWelder.h"
#include "ScriptedLink.h"
#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "service/PanelLink.h"
#include "service/ServiceBarcodes.h"
#include "service/ServiceChecksExchange.h"
#include "service/VinculumExchange.h"
#include "service/VinculumFrames.h"
#include "service/WeldMemoryExchange.h"
#include "texts/Tekstyekranowe.h"
#include "weldersim/WeldData.h"

#include <QtTest>

using weldersim::SimulatorOptions;
using namespace WeldMemory;

namespace {

// Keeps every logged line and counts no-reply notices; it never asks for a stop, so each exchange
// runs to its end.
struct LogProgress final : ExchangeProgress {
    QStringList log;
    void showActivity(const TextPair &) override {}
    void setProgress(int, int) override {}
    bool stopRequested() override { return false; }
    void welderNotResponding() override { ++notResponding; }
    void logLine(const QString &line) override { log << line; }
    int notResponding = 0;
};

// Counts timer stops and monitor restarts, so tests can check whether an exchange switched the
// monitor back on.
struct MonitorTimers final : PanelTimers {
    int stops = 0, enables = 0;
    void stopTimer(PanelTimer) override { ++stops; }
    void enableMonitor() override { ++enables; }
};

// A channel over any link on a manual clock.
struct Channel {
    // Members are built in declaration order, so channel comes last, after the session, progress,
    // timers and replyLine it is given.
    Channel(WelderLink &link, Clock::ManualClock &clock) : clock(clock), session(link, clock) {}
    Clock::ManualClock &clock;
    LinkSession session;
    LogProgress progress;
    MonitorTimers timers;
    QByteArray replyLine;
    PanelChannel channel{session, progress, timers, replyLine};
};

// The welder in memory behind the channel.
struct Rig {
    // The channel member wraps the welder before the constructor body runs. The welds are loaded
    // and the port is opened afterwards, and a failed load stops the test run.
    explicit Rig(SimulatorOptions o = {}) : welder(std::move(o), clock)
    {
        if (!welder.load())
            qFatal("welds");
        welder.SetPortName(QStringLiteral("COM3"));
        welder.Open();
    }
    QStringList commands() { return welder.engine().commands(); }
    QStringList &log() { return on.progress.log; }

    Clock::ManualClock clock;
    InMemoryWelder welder;
    Channel on{welder, clock};
    // These aliases reach into the channel so tests can write rig.channel and rig.timers.
    PanelChannel &channel = on.channel;
    MonitorTimers &timers = on.timers;
    QByteArray &replyLine = on.replyLine;
};

// A welder that sends without a pause and never ends a line; each byte
// takes a millisecond.
class StreamingLink final : public WelderLink {
public:
    explicit StreamingLink(Clock::ManualClock &clock) : clock_(clock) {}
    int BytesAvailable() override { return 64; }
    int Read(void *buffer, int count) override
    {
        std::memset(buffer, 'x', size_t(count));
        clock_.advance(quint64(count));
        return count;
    }
    quint8 ReadByte() override
    {
        clock_.advance(1);
        return 'x';
    }
    void WriteByte(quint8 byte) override { written.append(char(byte)); }
    void WaitForInput(int) override {}
    int ByteTimeUs() const override { return 87; }
    QByteArray written;

private:
    Clock::ManualClock &clock_;
};

// Gives the plain bytes of a frame before any sealing.
QByteArray plainBytes(const CommandFrame &frame)
{
    return CommandFrameBytes(frame);
}

} // namespace

class TestWeldMemoryExchange : public QObject {
    Q_OBJECT
private slots:
    // ---- Frames worked out by hand ----
    void sealedFramesOnTheWire_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("weld 1234") << plainBytes(WeldDumpFrame(1234))
                                   << QByteArray("54 5A 23 89 6A EB 09 93 ED 39 3F 46 1C 47 57 D4 "
                                                 "59 1D E8 4A 8A F9 DB C6 8C BD 91 D1 0D 0A");
        QTest::newRow("presence") << plainBytes(PanelCommandFrame(PanelCommand::Button5Click))
                                  << QByteArray("54 5A 2D D0 30 B0 55 93 ED 39 3F 46 1C 47 57 D4 "
                                                "59 1D E8 4A 8A F9 DB C6 8C BD 38 EB 0D 0A");
    }
    // Only the bytes between the leading "TZ" (54 5A) and the closing CR LF (0D 0A) change when
    // sealed.
    void sealedFramesOnTheWire()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, wire);
        CommandFrame sealed = CommandFrameFromBytes(frame);
        SealCommandFrame(sealed);
        QCOMPARE(plainBytes(sealed).toHex(' ').toUpper(), wire);
    }

    void framesWorkedOutByHand_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("from");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("crc");
        QTest::newRow("page 200 chip 1")
            << plainBytes(MemoryPageFrame(200, 1)) << 2 << QByteArray("J\xC8\x01", 3) << 0x0A26;
        QTest::newRow("pointer 100")
            << plainBytes(CounterFrame(PanelCommand::SpeedButton2Click, 100)) << 4
            << QByteArray("\x00\x01\x00\x00", 4) << 0xFD2E;
        QTest::newRow("field 24 of weld 5 to 3")
            << plainBytes(FieldChangeFrame(5, 24, 3)) << 4
            << QByteArray("\x0C\x00\x05\x18\x00\x03", 6) << 0x3C06;
        // The frame is built with 65535, the highest value a word entry accepts, and it is written
        // as FF FF.
        QTest::newRow("field 43 to 70000 & 0xFFFF (65535 is the top)")
            << plainBytes(FieldChangeFrame(1, 43, 65535)) << 7 << QByteArray("\x2B\xFF\xFF", 3)
            << -1;
        // Weld 1234 is sent as one byte per digit, 01 02 03 04, after "O".
        QTest::newRow("weld 1234")
            << plainBytes(WeldDumpFrame(1234)) << 2 << QByteArray("O\x01\x02\x03\x04", 5) << -1;
        QTest::newRow("series U of weld 123") << plainBytes(SeriesFrame('U', 123)) << 2
                                              << QByteArray("V2U\x00\x01\x02\x03", 7) << 0xCE77;
        QTest::newRow("series I of weld 123") << plainBytes(SeriesFrame('I', 123)) << 4
                                              << QByteArray("I\x00\x01\x02\x03", 5) << 0x96AA;
        QTest::newRow("passthrough tag 2") << plainBytes(Vinculum::PassthroughFrame(2, {})) << 2
                                           << QByteArray("V6\x01\x02"
                                                         "e\r",
                                                         6)
                                           << 0x105A;
        QTest::newRow("passthrough tag 3 sends IOR")
            << plainBytes(Vinculum::PassthroughFrame(3, {})) << 5 << QByteArray("\x04IOR\r ", 6)
            << -1;
        QTest::newRow("Edit47 ABC")
            << plainBytes(Vinculum::PassthroughFrame(4, QStringLiteral("ABC"))) << 5
            << QByteArray("\x04"
                          "ABC\r",
                          5)
            << -1;
        QTest::newRow("CTS tag 1")
            << plainBytes(Vinculum::CtsFrame(1)) << 2 << QByteArray("V5\x09\x02\x01", 5) << 0x155A;
        QTest::newRow("DATA_REQ tag 0")
            << plainBytes(Vinculum::DataReqFrame(0)) << 4 << QByteArray("\x09\x00\x00", 3) << -1;
        QTest::newRow("debug port on")
            << plainBytes(Vinculum::DebugPortFrame(true)) << 4 << QByteArray("\x09\x04X", 3) << -1;
        QTest::newRow("debug port off")
            << plainBytes(Vinculum::DebugPortFrame(false)) << 5 << QByteArray("\x03", 1) << -1;
    }
    void framesWorkedOutByHand()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, from);
        QFETCH(QByteArray, bytes);
        QFETCH(int, crc);
        QCOMPARE(frame.size(), 30);
        QCOMPARE(frame.mid(from, bytes.size()).toHex(' '), bytes.toHex(' '));
        // A crc of -1 skips the check. The CRC covers the 24 bytes after the leading two.
        if (crc >= 0)
            QCOMPARE(Crc16(frame.mid(2, 24)), quint16(crc));
    }

    void frameLogLine()
    {
        // Bytes that do not print are logged as <hex>, so 0x01 becomes <01> and a CR becomes <0D>.
        QCOMPARE(Vinculum::FrameLogLine(Vinculum::PassthroughFrame(2, {})),
                 QString("TZV6<01><02>e<0D><0D><0A>"));
    }

    // ---- Entries checked before anything is sent ----
    void numberEntries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("value"); // -1: refused
        QTest::newRow("weld 1234") << "1234" << FourDigitMax << 1234;
        QTest::newRow("weld 0") << "0" << FourDigitMax << 0;
        QTest::newRow("weld 12345") << "12345" << FourDigitMax << -1;
        // Blanks around the number are trimmed, but a sign of either kind is refused.
        QTest::newRow("blanks around") << " 17 " << FourDigitMax << 17;
        QTest::newRow("empty") << "" << FourDigitMax << -1;
        QTest::newRow("sign") << "-1" << FourDigitMax << -1;
        QTest::newRow("plus") << "+1" << FourDigitMax << -1;
        QTest::newRow("letters") << "12a" << FourDigitMax << -1;
        QTest::newRow("page 255") << "255" << ByteMax << 255;
        QTest::newRow("page 300") << "300" << ByteMax << -1;
        QTest::newRow("value 65535") << "65535" << WordMax << 65535;
        QTest::newRow("value 70000") << "70000" << WordMax << -1;
        // A number far past int is refused rather than wrapped.
        QTest::newRow("huge") << "99999999999999" << WordMax << -1;
    }
    void numberEntries()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(int, value);
        const std::optional<int> got = NumberEntry(text, max);
        QCOMPARE(got.value_or(-1), value);
    }

    void chipAndConsoleTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("fits");
        QTest::newRow("19 for the chip")
            << QString(19, 'a') << int(Vinculum::ChipTextLimit) << true;
        QTest::newRow("20 for the chip")
            << QString(20, 'a') << int(Vinculum::ChipTextLimit) << false;
        QTest::newRow("63 for a report") << QString(63, '~') << int(Vinculum::HidTextLimit) << true;
        QTest::newRow("64 for a report")
            << QString(64, 'a') << int(Vinculum::HidTextLimit) << false;
        // A CR or a Polish letter is refused whatever the length of the text.
        QTest::newRow("CR inside") << "DIR\r" << int(Vinculum::ChipTextLimit) << false;
        QTest::newRow("Polish letter") << "żółw" << int(Vinculum::HidTextLimit) << false;
    }
    void chipAndConsoleTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(bool, fits);
        const std::optional<QString> problem = Vinculum::TextProblem(text, limit);
        QCOMPARE(!problem.has_value(), fits);
        // When a text is refused for its length, the message gives the limit.
        if (problem && text.size() > limit)
            QVERIFY(problem->contains(QString::number(limit)));
    }

    void weldCountLine_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("line");
        QTest::newRow("four digits") << QByteArray("0123") << "123";
        // Up to four leading digits are read as a number, so their leading zeros go and the rest
        // of the line is dropped. A reply that is not digits is passed on as it is.
        QTest::newRow("more after them") << QByteArray("0036 zgrzewow") << "36";
        QTest::newRow("short") << QByteArray("36") << "36";
        QTest::newRow("not digits") << QByteArray("12a4") << "12a4";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void weldCountLine()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, line);
        QCOMPARE(WeldCountLine(reply), line);
    }

    // The values of "Odczytaj" as the edits take them.
    void countersFromTheReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("pointer"); // -1: not given
        QTest::addColumn<int>("made");
        QTest::addColumn<int>("counter");
        QTest::newRow("all three")
            << QByteArray("IndeksBazowyZapisuZgrzewow: 100\nLiczbaZgrzewow: 30\nNrZgrzewu: 0")
            << 100 << 30 << 0;
        // Names are found in any order and blanks around the value are allowed. A name missing
        // from the reply gives no value.
        QTest::newRow("blanks, another order")
            << QByteArray("  NrZgrzewu:   7 \nIndeksBazowyZapisuZgrzewow:12") << 12 << -1 << 7;
        QTest::newRow("not a number")
            << QByteArray("LiczbaZgrzewow: 3x\nNrZgrzewu: -1") << -1 << -1 << -1;
        QTest::newRow("five digits") << QByteArray("LiczbaZgrzewow: 12345") << -1 << -1 << -1;
        // Only the first line with a given name is read; if it is bad, a valid one later is
        // ignored.
        QTest::newRow("the first line decides")
            << QByteArray("LiczbaZgrzewow: ?\nLiczbaZgrzewow: 5") << -1 << -1 << -1;
        QTest::newRow("other lines")
            << QByteArray("OK\nZAPIS DO EEPROM ZABLOKOWANY") << -1 << -1 << -1;
    }
    void countersFromTheReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, pointer);
        QFETCH(int, made);
        QFETCH(int, counter);
        const QList<QByteArray> lines = reply.split('\n');
        QCOMPARE(CounterFromReply(lines, WeldCounter::WritePointer).value_or(-1), pointer);
        QCOMPARE(CounterFromReply(lines, WeldCounter::WeldsMade).value_or(-1), made);
        QCOMPARE(CounterFromReply(lines, WeldCounter::WeldCounter).value_or(-1), counter);
    }

    // ---- Exchanges with the welder ----
    void weldDumpAndBlankLine()
    {
        Rig rig;
        WeldMemoryExchange(rig.channel).DumpWeld(2);
        // Each dump is one "O" frame; the log opens with the weld number line and closes with a
        // blank " " line.
        QCOMPARE(rig.commands(), QStringList{"O"});
        QVERIFY(rig.log().first().startsWith("NrZgrzewu: 2"));
        QVERIFY(rig.log().size() > 3);
        QCOMPARE(rig.log().last(), QString(" "));

        rig.log().clear();
        WeldMemoryExchange(rig.channel).DumpMemoryPage(0, 0);
        // A memory page dump logs 16 lines starting "000000: " and then the blank line.
        QCOMPARE(rig.log().size(), 17);
        QVERIFY(rig.log().first().startsWith("000000: "));
        QCOMPARE(rig.log().last(), QString(" "));
    }

    void silentDumpStillLogsTheBlankLine()
    {
        SimulatorOptions o;
        o.silentFrames = {1};
        Rig rig(o);
        WeldMemoryExchange(rig.channel).DumpWeld(2);
        // When frame 1 goes unanswered, only the blank line is logged.
        QCOMPARE(rig.log(), QStringList{" "});
    }

    void memoryTestHasNoBlankLine()
    {
        Rig rig;
        WeldMemoryExchange(rig.channel).TestMemory(1);
        QCOMPARE(rig.commands(), QStringList{"VP"});
        QCOMPARE(rig.log().last(), QString("Test pamieci EEPROM 1: OK"));
        // The memory test logs its result line with no blank line after it.
        QVERIFY(!rig.log().contains(" "));
    }

    void countersWrittenAndReadBackUnlessLocked()
    {
        Rig rig;
        WeldMemoryExchange memory(rig.channel);
        QCOMPARE(memory.WriteCounter(WeldCounter::WritePointer, 100), QByteArray("OK"));
        QCOMPARE(memory.WriteCounter(WeldCounter::WeldCounter, 0), QByteArray("OK"));
        QCOMPARE(memory.WriteCounter(WeldCounter::WeldsMade, 30), QByteArray("OK"));
        rig.log().clear();
        const std::array<std::optional<int>, 3> read = memory.ReadCounters();
        QCOMPARE(read[0].value_or(-1), 100);
        QCOMPARE(read[1].value_or(-1), 30);
        QCOMPARE(read[2].value_or(-1), 0);
        // Counters are read back in the order pointer, welds made, weld counter, one line each,
        // then the blank line.
        QCOMPARE(rig.log(), (QStringList{"IndeksBazowyZapisuZgrzewow: 100", "LiczbaZgrzewow: 30",
                                         "NrZgrzewu: 0", " "}));
        QCOMPARE(rig.welder.engine().storedWelds(), 30);

        // Locked writes still go out; the welder answers "ZABLOKOWANY". This is why VC and V6
        // appear between the two VGH frames.
        memory.LockEepromWrites(true);
        QVERIFY(memory.WriteCounter(WeldCounter::WritePointer, 5).contains("ZABLOKOWANY"));
        QVERIFY(memory.ChangeWeldField(1, 24, 7).contains("ZABLOKOWANY"));
        memory.LockEepromWrites(false);
        QCOMPARE(memory.WriteCounter(WeldCounter::WritePointer, 5), QByteArray("OK"));
        QCOMPARE(rig.commands(),
                 (QStringList{"VC", "VE", "VD", "VB", "VGH", "VC", "V6", "VGH", "VC"}));
    }

    void weldCountAndType()
    {
        Rig rig;
        WeldMemoryExchange memory(rig.channel);
        QCOMPARE(memory.ReadWeldCount().value_or("none"), QString("36"));
        QCOMPARE(rig.log(), QStringList{"36"});
        // The count goes to the log, not to replyLine.
        QVERIFY(rig.replyLine.isEmpty()); // the count line is not the reply line
        QCOMPARE(memory.ReadWelderType(), QByteArray("SOLVA ZX-400"));

        SimulatorOptions o;
        o.silentFrames = {1};
        Rig quiet(o);
        QVERIFY(!WeldMemoryExchange(quiet.channel).ReadWeldCount());
        // A silent welder gives no count and logs the no-reply line.
        QCOMPARE(quiet.log(), QStringList{PanelChannel::NoReplyLogLine});
    }

    void fieldChangeReachesTheStoredWeld()
    {
        Rig rig;
        QCOMPARE(WeldMemoryExchange(rig.channel).ChangeWeldField(5, 24, 3), QByteArray("OK"));
        // Weld 5 is stored at index 4.
        const QByteArray line = rig.welder.engine().welds().at(4).line;
        QCOMPARE(weldersim::RecordField(line, 128, 2), QByteArray("03"));
    }

    // A write the welder leaves unanswered is named in the log and the
    // no-reply display; an answered one is not.
    void silentWritesAreNamed_data()
    {
        QTest::addColumn<int>("kind"); // 0..2 the counters, 3 the field change
        QTest::addColumn<bool>("silent");
        for (int kind = 0; kind < 4; ++kind) {
            const char *name[] = {"VC", "VD", "VE", "V6"};
            // The names follow the commands seen in the counter test: VC, VD and VE for counter
            // kinds 0 to 2, and V6 for the field change.
            QTest::addRow("%s silent", name[kind]) << kind << true;
            QTest::addRow("%s answered", name[kind]) << kind << false;
        }
    }
    void silentWritesAreNamed()
    {
        QFETCH(int, kind);
        QFETCH(bool, silent);
        SimulatorOptions o;
        if (silent)
            o.silentFrames = {1};
        Rig rig(o);
        WeldMemoryExchange memory(rig.channel);
        const QByteArray reply =
            kind < 3 ? memory.WriteCounter(WeldCounter(kind), 5) : memory.ChangeWeldField(5, 24, 3);
        // Silence shows three ways: an empty reply, one no-reply notice and the no-reply log line.
        QCOMPARE(reply.isEmpty(), silent);
        QCOMPARE(rig.on.progress.notResponding, silent ? 1 : 0);
        QCOMPARE(rig.log().contains(PanelChannel::NoReplyLogLine), silent);
    }

    // Bytes left waiting (the tail of a service barcode's reply: the monitor
    // stays off after it) are drained, not taken for the field change's reply.
    void fieldChangeDrainsFirst()
    {
        Clock::ManualClock clock;
        ScriptedLink link(clock);
        Channel c(link, clock);
        link.arrive("LICZNIK PRACY: 12 h\r\n");
        link.arrive("OK\r\n", 5);
        // The waiting line is drained first; taking it as the reply would fail the compare with
        // "OK".
        QCOMPARE(WeldMemoryExchange(c.channel).ChangeWeldField(5, 24, 3), QByteArray("OK"));
        QCOMPARE(c.progress.notResponding, 0);
    }

    void streamingWelderEndsWithinTheBound()
    {
        Clock::ManualClock clock;
        StreamingLink link(clock);
        Channel c(link, clock);
        // The multi-line reader and the single-line reader both give up.
        const quint64 before = c.clock.ticks();
        WeldMemoryExchange(c.channel).DumpWeld(1);
        // The endless stream may run the clock no further than the multi-line bound plus one
        // second.
        QVERIFY(c.clock.ticks() - before <= quint64(PanelChannel::MultiLineBoundMs + 1000));
        // The single-line reader gives up with an empty reply, and the blank line is still logged.
        QVERIFY(VinculumExchange(c.channel).SetDebugPort(false).isEmpty());
        QVERIFY(c.progress.log.contains(" "));
    }

    // ---- Presence and measurement series ----
    void presenceAndSeries()
    {
        Rig rig;
        QVERIFY(!ServiceChecksExchange(rig.channel).CheckPresence().isEmpty());
        rig.log().clear();
        ServiceChecksExchange(rig.channel).DownloadSeries(123);
        // The presence check is one "A" frame; the series are four "V2" frames with one log line
        // each.
        QCOMPARE(rig.commands(), (QStringList{"A", "V2", "V2", "V2", "V2"}));
        QCOMPARE(rig.log().size(), 4);
        // The series come from the same samples as the welder's measurement block.
        const QByteArray block = weldersim::MeasurementBlock(123);
        // << binds tighter than |, so this reads a little-endian 16-bit sample: bytes 0x34 and
        // 0x12 give 0x1234.
        const int first = quint8(block.at(0)) | quint8(block.at(1)) << 8;
        QVERIFY(rig.log().at(0).startsWith(QStringLiteral("U: %1 ").arg(first)));
        QVERIFY(rig.log().at(3).startsWith("F: 50 50"));
        QCOMPARE(rig.welder.engine().badFrames(), 0); // each frame fresh
    }

    void silentSeriesLogTheNoReplyLine()
    {
        SimulatorOptions o;
        o.silentFrames = {2};
        Rig rig(o);
        ServiceChecksExchange(rig.channel).DownloadSeries(1);
        QCOMPARE(rig.log().size(), 4);
        // Frame 2 is the second series, so its place in the log holds the no-reply line and the
        // count of four lines still holds.
        QCOMPARE(rig.log().at(1), QString(PanelChannel::NoReplyLogLine));
    }

    // ---- Service barcodes ----
    void serviceBarcodeIsAPlainLine()
    {
        Clock::ManualClock clock;
        ScriptedLink link(clock);
        Channel c(link, clock);
        link.arrive("stale");
        link.arrive("LICZNIK PRACY: 12 h\r\n", 5);
        const QByteArray reply =
            ServiceChecksExchange(c.channel).SendPlainLine(QString::fromLatin1(ServiceBarcodes[3]));
        // The "stale" bytes are drained first. The code goes out with CR LF; only the code itself
        // is paced, and the reply comes back without CR LF.
        QCOMPARE(link.written, QByteArray(ServiceBarcodes[3]) + "\r\n");
        QCOMPARE(link.writtenSlowly, QByteArray(ServiceBarcodes[3])); // paced: not CR LF
        QCOMPARE(reply, QByteArray("LICZNIK PRACY: 12 h"));
        QCOMPARE(c.timers.enables, 0); // the monitor stays off

        link.written.clear();
        ServiceChecksExchange(c.channel).SendPlainLine(QStringLiteral("abc"));
        QCOMPARE(c.progress.log.last(), QString(PanelChannel::NoReplyLogLine));
        // A plain line of 32 characters is refused; 31 is allowed.
        QVERIFY(ServiceChecksExchange::PlainLineProblem(QString(32, '1')));
        QVERIFY(!ServiceChecksExchange::PlainLineProblem(QString(31, '1')));
    }

    void serviceBarcodesAnswered()
    {
        Rig rig;
        // Every service barcode gets a non-empty answer from the simulated welder.
        for (const char *code : ServiceBarcodes)
            QVERIFY(!ServiceChecksExchange(rig.channel)
                         .SendPlainLine(QString::fromLatin1(code))
                         .isEmpty());
    }

    // ---- USB host chip ----
    void chipCommands_data()
    {
        QTest::addColumn<int>("kind"); // 0 passthrough, 1 DATA_REQ, 2 CTS
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("silentLine");
        QTest::newRow("passthrough 2") << 0 << 2 << "TZV6<01><02>e<0D><0D><0A>"
                                       << "Solvarenko:Vinculum nie odpowiada";
        QTest::newRow("DATA_REQ 1") << 1 << 1 << "TZV5<09><00><01><0D><0A>"
                                    << "Solvarenko:Vinculum nie odpowiada";
        QTest::newRow("CTS 1") << 2 << 1 << "TZV5<09><02><01><0D><0A>"
                               << ":brak odpowiedzi";
    }
    void chipCommands()
    {
        QFETCH(int, kind);
        QFETCH(int, tag);
        QFETCH(QString, logged);
        QFETCH(QString, silentLine);
        // Each kind runs once answered and once with frame 1 silent. The first log line is always
        // the frame; the last is the reply or the kind's own silent line, and the monitor is
        // switched back on once either way.
        for (const bool silent : {false, true}) {
            SimulatorOptions o;
            if (silent)
                o.silentFrames = {1};
            Rig rig(o);
            VinculumExchange chip(rig.channel);
            const QByteArray reply = kind == 0   ? chip.Passthrough(tag, {})
                                     : kind == 1 ? chip.SetDataReq(tag)
                                                 : chip.SetCts(tag);
            QCOMPARE(rig.log().first(), logged);
            QCOMPARE(rig.log().last(), silent ? silentLine : QString::fromLatin1(reply));
            QCOMPARE(reply.isEmpty(), silent);
            QCOMPARE(rig.timers.enables, 1);
        }
    }

    void chipLineLeavesItsLfForTheMonitor()
    {
        Clock::ManualClock clock;
        ScriptedLink link(clock);
        Channel c(link, clock);
        link.arrive("OK\r\n");
        QCOMPARE(VinculumExchange(c.channel).SetCts(0), QByteArray("OK"));
        // The chip reply is read up to CR, so the LF is left waiting for the monitor.
        QCOMPARE(link.BytesAvailable(), 1);
    }

    void debugPort()
    {
        Rig rig;
        QCOMPARE(VinculumExchange(rig.channel).SetDebugPort(true), QByteArray("Debug port ON"));
        QCOMPARE(VinculumExchange(rig.channel).SetDebugPort(false), QByteArray("Debug port OFF"));
        // Both settings use a "V5" frame.
        QCOMPARE(rig.commands(), (QStringList{"V5", "V5"}));
    }
};

QTEST_MAIN(TestWeldMemoryExchange)
#include "tst_weldmemoryexchange.moc"
