// The service settings and advanced pages' frames and exchanges: frames
// worked out by hand, the checks of the values, the clock's edit texts and
// reply, and the writes against the simulated welder in memory on a manual
// clock, answered, unanswered and answered with garbage.

#include "PanelChannelRig.h"
#include "ScriptedLink.h"
#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "service/FeatureSwitchExchange.h"
#include "service/PanelLink.h"
#include "service/ServiceChecksExchange.h"
#include "service/ServiceSettingsExchange.h"
#include "service/ServiceSettingsFrames.h"

#include <QtTest>

using weldersim::SimulatorOptions;
using namespace ServiceSettings;

namespace {

// Checks the service settings, feature switch and service check exchanges at two levels. Frame
// builders and parsers are tested as plain functions against hand-worked bytes and CRCs. Whole
// exchanges run over a PanelChannelRig, whose simulated welder is reached in memory on a manual
// clock. Rig only adds a read of the simulator's service settings, so a test writes through an
// exchange and then compares what the welder kept, the commands it saw, the progress log and the
// not-responding count. Simulator options make frames go unanswered, get answered with garbage or
// be buried in a constant stream. The plain-line tests swap in a ScriptedLink to see the exact
// bytes written.
struct Rig : PanelChannelRig {
    using PanelChannelRig::PanelChannelRig;
    weldersim::ServiceSettingsState settings() { return welder.engine().serviceSettings(); }
};

// The CRC covers the 24 bytes from offset 2, bytes 2 to 25 of the unsealed frame.
// framesWorkedOutByHand takes the same span as left(26).mid(2).
quint16 crcOf(const CommandFrame &frame)
{
    return Crc16(QByteArrayView(reinterpret_cast<const char *>(frame.data()) + 2, 24));
}

// Both ends are inclusive: from 3 to 16 yields 14 bytes.
QByteArray bytesOf(const CommandFrame &frame, int from, int to)
{
    return CommandFrameBytes(frame).mid(from, to - from + 1);
}

// Shared by the clock frame checks and by the welder state, which is expected to keep it as
// "05.03.2024 12:34:56".
const QDateTime ClockTime(QDate(2024, 3, 5), QTime(12, 34, 56));

} // namespace

class TestServiceSettingsExchange : public QObject {
    Q_OBJECT
private slots:
    // The plain bytes and the CRC are checked before sealing, so a failure in the sealed
    // comparison can be told apart from a layout change.
    void clockFrameOnTheWire()
    {
        const CommandFrame frame = ClockFrame({ClockTime.date(), ClockTime.time()});
        QCOMPARE(bytesOf(frame, 3, 16), QByteArray::fromHex("0005000302000204010203040506"));
        QCOMPARE(crcOf(frame), quint16(0x1D86));
        CommandFrame sealed = frame;
        // Sealing works on a copy, so `frame` stays plain.
        SealCommandFrame(sealed);
        QCOMPARE(
            CommandFrameBytes(sealed),
            QByteArray::fromHex("545A39886DE80EC9B563636A461C0B89071DE84A8AF9DBC68CBD03E10D0A"));
    }

    // Each row gives the first 26 plain bytes of a frame and the CRC expected over bytes 2 to 25.
    void framesWorkedOutByHand_data()
    {
        QTest::addColumn<QByteArray>("plain"); // bytes 0..25
        QTest::addColumn<int>("crc");
        const auto plain = [](const CommandFrame &f) { return CommandFrameBytes(f).left(26); };
        QTest::newRow("model") << plain(ModelFrame("YJ 401 HJ 1200", 6)) << 0x88B5;
        QTest::newRow("period 12") << plain(CalibrationPeriodFrame(12)) << 0xCDB0;
        QTest::newRow("serial") << plain(SerialFrame("ABC123")) << 0xF6F4;
        QTest::newRow("switch 1 on") << plain(FeatureSwitchFrame(1, true)) << 0xAA97;
        QTest::newRow("yellow lamp off") << plain(LampFrame('Y', 0)) << 0xBC2F;
    }
    void framesWorkedOutByHand()
    {
        QFETCH(QByteArray, plain);
        QFETCH(int, crc);
        QCOMPARE(Crc16(plain.mid(2)), quint16(crc));
    }

    // In the model frame, "TZN", the model padded with blanks to 22 characters and the index byte
    // fill bytes 0 to 25: 3 + 14 + 8 blanks, then 0x06. The serial field after "VH" is also 22
    // characters: 15 plus 7 blanks.
    void frameLayouts()
    {
        QCOMPARE(CommandFrameBytes(ModelFrame("YJ 401 HJ 1200", 6)).left(26),
                 QByteArray("TZNYJ 401 HJ 1200        \x06"));
        // An empty model item: blanks and its index.
        QCOMPARE(CommandFrameBytes(ModelFrame(QString(), 16)).mid(3, 23),
                 QByteArray(22, ' ') + '\x10');
        QCOMPARE(CommandFrameBytes(SerialFrame(QString(15, 'S'))).mid(2, 24),
                 QByteArray("VH") + QByteArray(15, 'S') + QByteArray(7, ' '));
        QCOMPARE(bytesOf(LampFrame('Y', 0), 2, 6), QByteArray("V6\x02Y\x00", 5));
        QCOMPARE(bytesOf(FeatureSwitchFrame(15, false), 2, 5), QByteArray("V4\x0F\x00", 4));
        QCOMPARE(bytesOf(ResistanceCheckFrame(true), 2, 5), QByteArray("V0\x00\x01", 4));
        QCOMPARE(bytesOf(LanguageFrame(3), 2, 5), QByteArray("V5\x05\x03", 4));
        QCOMPARE(bytesOf(CalibrationDateFrame(QDate(2025, 12, 31)), 2, 11),
                 QByteArray("VI") + QByteArray::fromHex("0301010202000205"));
        QCOMPARE(bytesOf(SaleAndFirstWeldFrame(QDate(2024, 1, 2), {0, 0, 2023}), 2, 19),
                 QByteArray("VK")
                     + QByteArray::fromHex("0002000102000204"
                                           "0000000002000203"));
    }

    // Day, month and year must form a real date with a four-digit year, and the time must stay
    // within 0–23 and 0–59. Leading zeros are accepted.
    void valuesChecked_data()
    {
        QTest::addColumn<QStringList>("texts"); // day, month, year (, hour, minute, second)
        QTest::addColumn<bool>("ok");
        QTest::newRow("clock") << QStringList{"5", "3", "2024", "12", "34", "56"} << true;
        QTest::newRow("clock leading zeros")
            << QStringList{"05", "03", "2024", "0", "0", "0"} << true;
        QTest::newRow("day 123") << QStringList{"123", "3", "2024", "1", "1", "1"} << false;
        QTest::newRow("year 12345") << QStringList{"1", "3", "12345", "1", "1", "1"} << false;
        QTest::newRow("two-digit year") << QStringList{"1", "3", "24", "1", "1", "1"} << false;
        QTest::newRow("30 February") << QStringList{"30", "2", "2024", "1", "1", "1"} << false;
        QTest::newRow("hour 24") << QStringList{"1", "3", "2024", "24", "0", "0"} << false;
        QTest::newRow("minute 60") << QStringList{"1", "3", "2024", "1", "60", "0"} << false;
        QTest::newRow("not a number") << QStringList{"1", "3", "2024", "1", "x", "0"} << false;
        QTest::newRow("negative") << QStringList{"-1", "3", "2024", "1", "1", "0"} << false;
        QTest::newRow("empty") << QStringList{"1", "", "2024", "1", "1", "0"} << false;
    }
    void valuesChecked()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, ok);
        // Only whether ParseClock gives a value is compared, not the value itself.
        QCOMPARE(ParseClock(texts).has_value(), ok);
    }

    // Day and month may both be "00", which stands for no first weld, with any year. One of them
    // at 00 alone is refused, and so is an impossible date such as 31 April. A period must be a
    // whole number from 0 to 99.
    void firstWeldDateAndPeriod()
    {
        // What "Zeruj" leaves: day and month 00, the year as it was.
        const auto none = ParseFirstWeldDate("00", "00", "0000");
        QVERIFY(none);
        QCOMPARE(none->year, 0);
        QVERIFY(ParseFirstWeldDate("00", "00", "2023"));
        QVERIFY(!ParseFirstWeldDate("00", "5", "2023"));
        QVERIFY(!ParseFirstWeldDate("31", "4", "2023"));
        QCOMPARE(ParseFirstWeldDate("7", "4", "2023")->month, 4);
        QCOMPARE(ParsePeriod("0"), std::optional<int>(0));
        QCOMPARE(ParsePeriod("99"), std::optional<int>(99));
        QVERIFY(!ParsePeriod("100"));
        QVERIFY(!ParsePeriod("1a"));
    }

    // The clock's texts pad day and month to two digits but not the time fields; the date texts
    // pad nothing. For 5 March 2024 at 7:08:09 that gives "05" "03" against "5" "3".
    void clockTexts()
    {
        const QDateTime at(QDate(2024, 3, 5), QTime(7, 8, 9));
        QCOMPARE(ClockEditTexts(at), (QStringList{"05", "03", "2024", "7", "8", "9"}));
        QCOMPARE(DateEditTexts(at.date()), (QStringList{"5", "3", "2024"}));
    }

    // Leading digits become a number with its leading zeros dropped, and anything after them is
    // cut off. A reply with a non-digit among its digits, or with no digits, is logged as text
    // converted from the welder's characters. An empty reply gives an empty line.
    void clockReplyLine_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("line");
        QTest::newRow("digits") << QByteArray("0042") << "42";
        QTest::newRow("more after them") << QByteArray("2024 OK") << "2024";
        QTest::newRow("short") << QByteArray("12") << "12";
        QTest::newRow("not digits") << QByteArray("12a4") << "12a4";
        QTest::newRow("welder's text") << QByteArray("B\xb3\xb9\x64") << QStringLiteral(u"Błąd");
        QTest::newRow("empty") << QByteArray() << "";
    }
    void clockReplyLine()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, line);
        QCOMPARE(ClockReplyLogLine(reply), line);
    }

    // Writes every setting once, in order, and then reads the simulator's state to see that each
    // was kept.
    void welderKeepsWhatIsWritten()
    {
        Rig rig;
        ServiceSettingsExchange e(rig.channel);
        QVERIFY(e.SetModel("YJ 401 HJ 1200", 6));
        QVERIFY(e.SetSerialNumber("ABC123"));
        QVERIFY(e.SetClock({ClockTime.date(), ClockTime.time()}));
        QVERIFY(e.SetCalibrationDate(QDate(2024, 3, 1)));
        QVERIFY(e.SetSaleAndFirstWeldDates(QDate(2024, 3, 2), {0, 0, 0}));
        QVERIFY(e.SetEdition(ServiceSettingsExchange::Edition::Adv));
        e.SetCalibrationPeriod(24);
        e.SetLanguage(2);
        QVERIFY(e.SetLamp('Y', 1));
        QVERIFY(FeatureSwitchExchange(rig.channel).SetSwitch(13, false));
        QVERIFY(FeatureSwitchExchange(rig.channel).SetResistanceCheck(false));
        // The period and the language both go as V5, so V5 appears twice; ADV is sent as VXP.
        QCOMPARE(rig.commands(),
                 (QStringList{"N", "VH", "U", "VI", "VK", "VXP", "V5", "V5", "V6", "V4", "V0"}));
        const weldersim::ServiceSettingsState s = rig.settings();
        QCOMPARE(s.model, QByteArray("YJ 401 HJ 1200"));
        QCOMPARE(s.modelIndex, 6);
        QCOMPARE(s.serialNumber, QByteArray("ABC123"));
        QCOMPARE(s.clock, QByteArray("05.03.2024 12:34:56"));
        QCOMPARE(s.calibrationDate, QByteArray("01.03.2024"));
        QCOMPARE(s.saleDate, QByteArray("02.03.2024"));
        QCOMPARE(s.firstWeldDate, QByteArray("00.00.0000"));
        QCOMPARE(s.edition, QByteArray("ADV"));
        QCOMPARE(s.calibrationPeriod, 24);
        QCOMPARE(s.language, 2);
        QCOMPARE(s.lamps.value('Y'), 1);
        // The default of true makes a missing entry for switch 13 fail as well.
        QCOMPARE(s.switches.value(13, true), false);
        QVERIFY(!s.resistanceCheck);
        // The clock's reply is logged as its number only.
        QCOMPARE(rig.progress.log.count("2024"), 1);
        QCOMPARE(rig.progress.notResponding, 0);
        QCOMPARE(rig.welder.engine().badFrames(), 0);
    }

    // Every frame after the first one sent goes unanswered, here the first four.
    void unansweredWrites()
    {
        SimulatorOptions o;
        o.silentAfterFrame = 0;
        o.silentFrames = {1, 2, 3, 4};
        Rig rig(o);
        ServiceSettingsExchange e(rig.channel);
        QVERIFY(!e.SetModel("n/d", 0));
        QVERIFY(!FeatureSwitchExchange(rig.channel).SetSwitch(0, true));
        QVERIFY(!e.SetLamp('P', 1));
        // Each of the three failed writes counts once as not responding and adds nothing to the
        // log.
        QCOMPARE(rig.progress.notResponding, 3);
        QVERIFY(rig.progress.log.isEmpty()); // no extra log lines
        // The clock without a reply logs only the no-reply line.
        QVERIFY(!e.SetClock({ClockTime.date(), ClockTime.time()}));
        // Unlike the other writes, the clock logs the no-reply line itself.
        QCOMPARE(rig.progress.log, QStringList{":Brak odpowiedzi zgrzewarki!"});
    }

    // The first frame's reply comes mixed with garbage.
    void clockReplyWithGarbage()
    {
        SimulatorOptions o;
        o.garbageFrames = {1};
        Rig rig(o);
        QVERIFY(
            ServiceSettingsExchange(rig.channel).SetClock({ClockTime.date(), ClockTime.time()}));
        // Junk before the year: logged as it came, no number made up.
        QCOMPARE(rig.progress.log.size(), 1);
        // The write still succeeds, and the line keeps the junk in front of the year rather than
        // reducing it to "2024".
        QVERIFY(rig.progress.log[0].endsWith("2024"));
        QVERIFY(rig.progress.log[0] != "2024");
    }

    // The simulator starts with welds stored; the reset must leave none and log "OK".
    void counterResetEmptiesTheWeldMemory()
    {
        Rig rig;
        QVERIFY(rig.welder.engine().storedWelds() > 0);
        QVERIFY(ServiceSettingsExchange(rig.channel).ResetWeldCounters());
        QCOMPARE(rig.welder.engine().storedWelds(), 0);
        QVERIFY(rig.progress.log.contains("OK"));
        QCOMPARE(rig.progress.notResponding, 0);
    }

    // After model and serial are written, a sealed TZ4 frame sent straight to the welder brings
    // back the model, one blank and the serial, with no padding of the model.
    void identityGoesIntoTheIdentificationLine()
    {
        Rig rig;
        ServiceSettingsExchange e(rig.channel);
        QVERIFY(e.SetModel("KESTROVA 1200S", 10));
        QVERIFY(e.SetSerialNumber(QString(15, '9')));
        CommandFrame identify = MakeCommandFrame("TZ4");
        SealCommandFrame(identify);
        rig.welder.WriteFrame(identify.data(), CommandFrameSize);
        QCOMPARE(rig.channel.ReadPanelReplyLine(),
                 QByteArray("KESTROVA 1200S ") + QByteArray(15, '9'));
    }

    // With the simulator streaming all the time, the whole write must finish within ReplyBoundMs
    // plus 100 ticks of the manual clock.
    void waitsStayBounded()
    {
        // A welder that streams without pause can't hold the clock's reply read.
        SimulatorOptions o;
        o.babble = true;
        Rig rig(o);
        const quint64 start = rig.clock.ticks();
        ServiceSettingsExchange(rig.channel).SetModel("n/d", 0);
        QVERIFY(rig.clock.ticks() - start <= quint64(PanelChannel::ReplyBoundMs) + 100);
    }

    // Bench built by hand on a ScriptedLink, so the bytes written and the bytes that arrive are
    // set exactly.
    void scannedLineOnTheWire()
    {
        // Plain text and CR LF, no frame, after what was waiting is drained.
        Clock::ManualClock clock;
        ScriptedLink link(clock);
        LinkSession session(link, clock);
        RecordingProgress progress;
        RecordingTimers timers;
        QByteArray replyLine;
        PanelChannel channel(session, progress, timers, replyLine);
        // Bytes already waiting must be drained, so they don't end up in the reply.
        link.arrive("stale bytes");
        link.arrive("KOD PRZYJETY\r\n", 5);
        QCOMPARE(ServiceChecksExchange(channel).SendPlainLine("9500 x"),
                 QByteArray("KOD PRZYJETY"));
        // The line goes out as typed with CR LF appended; the reply comes back without them and is
        // logged once.
        QCOMPARE(link.written, QByteArray("9500 x\r\n"));
        QCOMPARE(progress.log, QStringList{"KOD PRZYJETY"});
    }

    // A code that fits is echoed back after KOD PRZYJETY; changing its last character makes it
    // BLEDNY KOD.
    void scannedLineAnswered_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("fitting barcode")
            << "950000001108991503090239" << QByteArray("KOD PRZYJETY 950000001108991503090239");
        QTest::newRow("edited, not a code")
            << "95000000110899150309023x" << QByteArray("BLEDNY KOD");
    }
    void scannedLineAnswered()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, reply);
        Rig rig;
        QCOMPARE(ServiceChecksExchange(rig.channel).SendPlainLine(text), reply);
        QCOMPARE(rig.commands(), QStringList{"line"});

        // A second rig whose first frame goes unanswered: the reply is empty and only the no-reply
        // line is logged.
        SimulatorOptions o;
        o.silentFrames = {1};
        Rig quiet(o);
        QVERIFY(ServiceChecksExchange(quiet.channel).SendPlainLine(text).isEmpty());
        QCOMPARE(quiet.progress.log, QStringList{":Brak odpowiedzi zgrzewarki!"});
    }

    // 31 characters is the longest accepted; 32 gives the message.
    void overLongLineRefused()
    {
        QVERIFY(!ServiceChecksExchange::PlainLineProblem(QString(31, '1')));
        QCOMPARE(ServiceChecksExchange::PlainLineProblem(QString(32, '1')),
                 std::optional<QString>("Tekst nie może przekraczać 31 znaków!"));
    }
};

QTEST_MAIN(TestServiceSettingsExchange)
#include "tst_servicesettingsexchange.moc"
