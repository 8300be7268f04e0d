// The PID page's values, frames and exchanges: the frames worked out by hand
// byte for byte, the values refused before anything is sent, and the
// simulated welder in memory on a manual clock writing and reading the
// regulator, running a remote weld and stopping it (over the serial port and
// over the HID device).

#include "FakeHid.h"
#include "PanelChannelRig.h"
#include "link/CommPort.h"
#include "link/ExchangeSeams.h"
#include "link/HIDDevice.h"
#include "link/LinkSession.h"
#include "link/ZwrotnicaDanych.h"
#include "service/PanelLink.h"
#include "service/PidExchange.h"
#include "service/PidFrames.h"
#include "service/RemoteWeldExchange.h"

#include <QtTest>

using namespace Pid;
using weldersim::SimulatorOptions;

namespace {

// Adds to the panel rig a way to collect what the simulated welder sends unasked. Time passes only
// when the manual clock is moved, so each call decides how much welder output it sees.
struct Rig : PanelChannelRig {
    using PanelChannelRig::PanelChannelRig;
    // What the welder sends on its own within `ms`, line by line.
    QStringList linesWithin(int ms)
    {
        // Moving the manual clock makes the simulator produce the lines due in that span, without
        // any real waiting.
        clock.advance(quint64(ms));
        // Reads exactly what is buffered. With nothing buffered, the list comes back empty.
        QByteArray bytes(welder.BytesAvailable(), '\0');
        welder.Read(bytes.data(), int(bytes.size()));
        QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        // Splitting after a final CRLF leaves an empty last piece; removing empties keeps only
        // whole lines.
        lines.removeAll(QString());
        return lines;
    }
};

// A channel over a link that keeps what was written and answers by script.
struct ScriptedRig : ScriptedPanelRig {
    // The plain frame that went out.
    CommandFrame sent() const { return *UnsealCommandFrame(QByteArrayView(link.written)); }
};

QByteArray hex(const char *text)
{
    // Spaces are removed first so frames can be written grouped by byte in the tests.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Takes the frame by value and seals only the copy. The plain frame stays available for checksum
// and field checks.
CommandFrame sealed(CommandFrame frame)
{
    SealCommandFrame(frame);
    return frame;
}

// Counts the checksum over the 24 plain bytes from index 2, so bytes 0-1 and the four bytes after
// index 25 stay out. A sealed frame here is 30 bytes, ending in 0D 0A.
int crcOf(const CommandFrame &plain)
{
    return Crc16(QByteArrayView(reinterpret_cast<const char *>(plain.data()) + 2, 24));
}

// Baseline values that the refusal tests spoil one field at a time: six two-digit terms, scaling
// 5000, angle 15, delay 3.
const RegulatorTexts GoodRegulator{{"01", "00", "00", "00", "00", "00"}, "5000", "15", "3"};
// Baseline weld: 39 V and 5 tenths, weld time 100, cooling 0.
const RemoteWeldTexts GoodWeld{"39", "5", "100", "0"};

} // namespace

class TestPidExchange : public QObject {
    Q_OBJECT
private slots:
    // Each frame is compared with bytes and checksums worked out by hand, both plain and sealed.
    void framesWorkedOutByHand()
    {
        const auto regulator = CheckRegulator(GoodRegulator);
        QVERIFY(std::holds_alternative<Regulator>(regulator));
        const CommandFrame pid = RegulatorFrame(std::get<Regulator>(regulator));
        QCOMPARE(crcOf(pid), 0x479F);
        QCOMPARE(CommandFrameBytes(sealed(pid)),
                 hex("54 5A 3A B1 3F D8 3C FB 85 51 57 5B 74 2F 3F BC 31 56 38 1D D1 81 A3 BE "
                     "8C BD 59 F8 0D 0A"));
        // The six terms go out as 12 ASCII digits at bytes 5-16: "01" followed by five "00".
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(pid.data()) + 5, 12),
                 QByteArray("010000000000"));
        // Scaling 5000 is 0x1388, stored high byte first: 0x13 at byte 17, 0x88 at byte 18.
        QCOMPARE(pid[17], quint8(0x13));
        QCOMPARE(pid[18], quint8(0x88));
        // Angle 15 and delay 3 each take a single byte, at 19 and 20.
        QCOMPARE(pid[19], quint8(15));
        QCOMPARE(pid[20], quint8(3));

        const CommandFrame start =
            RemoteWeldStartFrame(std::get<RemoteWeld>(CheckRemoteWeld(GoodWeld)));
        QCOMPARE(crcOf(start), 0x3135);
        QCOMPARE(CommandFrameBytes(sealed(start)),
                 hex("54 5A 3A BD 6B CF 08 CB D1 61 47 4B 64 3F 2F AC 21 65 90 32 F2 81 A3 BE "
                     "8C BD 2F 52 0D 0A"));
        // Weld time 100 fits in one byte, so 300 (0x012C) is needed to show the two-byte,
        // high-first layout at bytes 7-8.
        RemoteWeldTexts longer = GoodWeld;
        longer.weldTime = "300";
        const CommandFrame longStart =
            RemoteWeldStartFrame(std::get<RemoteWeld>(CheckRemoteWeld(longer)));
        QCOMPARE(longStart[7], quint8(0x01));
        QCOMPARE(longStart[8], quint8(0x2C));
        QCOMPARE(crcOf(longStart), 0x7B9F);
        // Repetition interval expected for a 100 s weld. The page test sees the same 112000 ms on
        // its repetition timer.
        QCOMPARE(RepeatIntervalMs(100), 112000);

        // The stop is the keypad's STOP key, sealed as the keypad sends it.
        QCOMPARE(RemoteWeldStopFrame(), *BuildMainCommand(MainCommand::KeyPress, 11));
    }

    void commandFramesOnTheWire_data()
    {
        // In each row, `what` picks the call, crc -1 skips the checksum check, and head holds
        // plain bytes 2-5.
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("crc");
        QTest::addColumn<QByteArray>("head"); // plain bytes 2-5
        QTest::newRow("encryption off") << 0 << 0xDE1F << QByteArray("V6\x11\x01", 4);
        QTest::newRow("calibration") << 1 << 0xFA9F << QByteArray("V5\x01X", 4);
        QTest::newRow("register preview") << 2 << -1 << QByteArray("V5\x02X", 4);
        QTest::newRow("PID display on") << 3 << -1 << QByteArray("V6Z\x01", 4);
    }
    void commandFramesOnTheWire()
    {
        QFETCH(int, what);
        QFETCH(int, crc);
        QFETCH(QByteArray, head);
        ScriptedRig rig;
        // One queued "OK" answers the single command, so the exchange ends on its acknowledgement.
        rig.link.arrive("OK\r\n");
        PidExchange exchange(rig.channel);
        switch (what) {
        case 0:
            QVERIFY(exchange.SetEncryptionOff(true));
            break;
        case 1:
            QVERIFY(exchange.StartCalibration(CalibrationStart::Calibration));
            break;
        case 2:
            QVERIFY(exchange.StartCalibration(CalibrationStart::RegisterPreview));
            break;
        case 3:
            QVERIFY(exchange.SetPidDisplay(true));
            break;
        }
        // Exactly one whole frame went out and nothing else.
        QCOMPARE(rig.link.written.size(), CommandFrameSize);
        // The written bytes are unsealed before comparison, so the expectations are plain bytes.
        const CommandFrame plain = rig.sent();
        QCOMPARE(CommandFrameBytes(plain).mid(2, 4), head);
        if (crc >= 0)
            QCOMPARE(crcOf(plain), crc);
    }

    void badRegulatorValuesSendNothing_data()
    {
        // Each row spoils one field. The caption is the one the refusal must name, and the message
        // must contain it.
        QTest::addColumn<int>("field"); // 0-5 terms, 6 scaling, 7 angle, 8 delay
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::newRow("one digit") << 1 << "0" << TermCaptions[1];
        QTest::newRow("three digits") << 4 << "100" << TermCaptions[4];
        QTest::newRow("sign") << 0 << "-1" << TermCaptions[0];
        QTest::newRow("blank") << 5 << " 1" << TermCaptions[5];
        QTest::newRow("scaling 0") << 6 << "0" << ScalingCaption;
        QTest::newRow("scaling 65536") << 6 << "65536" << ScalingCaption;
        QTest::newRow("scaling empty") << 6 << "" << ScalingCaption;
        QTest::newRow("angle letters") << 7 << "1a" << TriacAngleCaption;
        QTest::newRow("delay empty (its start)") << 8 << "" << RegulatorDelayCaption;
        QTest::newRow("delay 256") << 8 << "256" << RegulatorDelayCaption;
    }
    void badRegulatorValuesSendNothing()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        // Starting from good values ensures the spoiled field is the only reason for refusal.
        RegulatorTexts t = GoodRegulator;
        if (field < 6)
            t.terms[field] = text;
        else if (field == 6)
            t.scaling = text;
        else if (field == 7)
            t.triacAngle = text;
        else
            t.regulatorDelay = text;
        const auto checked = CheckRegulator(t);
        QVERIFY(std::holds_alternative<BadField>(checked));
        QCOMPARE(std::get<BadField>(checked).caption, caption);
        QVERIFY(BadValueMessage(std::get<BadField>(checked)).contains(caption));
    }

    // Upper limits still pass: scaling 65535 fills bytes 17-18 with 0xFF, and delay 255 fills byte
    // 20.
    void regulatorLimitsPass()
    {
        RegulatorTexts t{{"99", "00", "09", "90", "00", "01"}, "65535", "99", "255"};
        const auto checked = CheckRegulator(t);
        QVERIFY(std::holds_alternative<Regulator>(checked));
        const CommandFrame f = RegulatorFrame(std::get<Regulator>(checked));
        QCOMPARE(f[17], quint8(0xFF));
        QCOMPARE(f[18], quint8(0xFF));
        QCOMPARE(f[20], quint8(255));
    }

    void badWeldValues_data()
    {
        // Field indexes follow the pointer array below: volts, tenths, weld time, cooling time.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::newRow("volts 100") << 0 << "100" << VoltsCaption;
        QTest::newRow("tenths 10") << 1 << "10" << TenthsCaption;
        QTest::newRow("time 10000") << 2 << "10000" << WeldTimeCaption;
        // The middle character is the letter O, not a zero.
        QTest::newRow("time letters") << 2 << "1O0" << WeldTimeCaption;
        QTest::newRow("cooling 300") << 3 << "300" << CoolingTimeCaption;
        QTest::newRow("cooling empty") << 3 << "" << CoolingTimeCaption;
    }
    void badWeldValues()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        RemoteWeldTexts t = GoodWeld;
        QString *fields[] = {&t.volts, &t.tenths, &t.weldTime, &t.coolingTime};
        *fields[field] = text;
        const auto checked = CheckRemoteWeld(t);
        QVERIFY(std::holds_alternative<BadField>(checked));
        QCOMPARE(std::get<BadField>(checked).caption, caption);
    }

    void regulatorReply()
    {
        // The 22 digits split as six 2-digit terms (010002000300), a 5-digit scaling (05000), a
        // 2-digit angle (15) and a 3-digit delay (003). The fields keep their zero padding.
        const auto t = ParseRegulatorReply("PID: 0100020003000500015003");
        QVERIFY(t);
        QCOMPARE(QStringList(t->terms.begin(), t->terms.end()),
                 (QStringList{"01", "00", "02", "00", "03", "00"}));
        QCOMPARE(t->scaling, QString("05000"));
        QCOMPARE(t->triacAngle, QString("15"));
        QCOMPARE(t->regulatorDelay, QString("003"));
    }

    // Only "PID: " and 22 digits fill the edits.
    void regulatorReplyRefused_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("empty") << QByteArray();
        // One digit short. The "long" row has two extra bytes after a full reply.
        QTest::newRow("short") << QByteArray("PID: 010002000300050001500");
        QTest::newRow("long") << QByteArray("PID: 0100020003000500015003\x01\x02");
        QTest::newRow("letters") << QByteArray("PID: 01000200030005000150AB");
        QTest::newRow("control bytes") << QByteArray("PID: 0100020003\x07\x08\x1B"
                                                     "00015003"
                                                     "1");
        QTest::newRow("other prefix") << QByteArray("XYZ: 0100020003000500015003");
        QTest::newRow("blank for a digit") << QByteArray("PID: 01000200030005000150 3");
        QTest::newRow("sign") << QByteArray("PID: -100020003000500015003");
    }
    void regulatorReplyRefused()
    {
        QFETCH(QByteArray, line);
        QVERIFY(!ParseRegulatorReply(line));
    }

    void prescaler_data()
    {
        // The expected texts equal 255 divided by the scaling, written with a decimal comma:
        // 255/5000 = 0,051 and 255/7 = 36,428…. Zero, non-numbers and empty input give no value.
        QTest::addColumn<QString>("scaling");
        QTest::addColumn<QString>("shown"); // empty: refused
        QTest::newRow("5000") << "5000"
                              << "0,051";
        QTest::newRow("7") << "7"
                           << "36,4285714285714";
        QTest::newRow("255") << "255"
                             << "1";
        QTest::newRow("0") << "0" << QString();
        QTest::newRow("not a number") << "5k" << QString();
        QTest::newRow("empty") << "" << QString();
    }
    void prescaler()
    {
        QFETCH(QString, scaling);
        QFETCH(QString, shown);
        QCOMPARE(PrescalerText(scaling).value_or(QString()), shown);
    }

    void voltagePresets()
    {
        // A preset splits at the comma into whole volts and tenths.
        QCOMPARE(ParseVoltagePreset("16,0")->volts, QString("16"));
        QCOMPARE(ParseVoltagePreset("16,0")->tenths, QString("0"));
        QCOMPARE(ParseVoltagePreset("39,5")->tenths, QString("5"));
        QCOMPARE(ParseVoltagePreset("30,0")->volts, QString("30"));
        QVERIFY(!ParseVoltagePreset("x"));
    }

    void regulatorWrittenAndReadBack()
    {
        // Runs against the full simulated welder, so the read returns what the write stored.
        // Scaling and delay come back zero-padded to 5 and 3 digits.
        Rig rig;
        PidExchange exchange(rig.channel);
        RegulatorTexts t{{"02", "50", "00", "10", "03", "00"}, "4000", "20", "7"};
        QVERIFY(exchange.WriteRegulator(std::get<Regulator>(CheckRegulator(t))));
        const auto back = exchange.ReadRegulator();
        QVERIFY(back);
        QCOMPARE(back->terms[1], QString("50"));
        QCOMPARE(back->scaling, QString("04000"));
        QCOMPARE(back->triacAngle, QString("20"));
        QCOMPARE(back->regulatorDelay, QString("007"));
        QCOMPARE(rig.commands(), (QStringList{"V9W", "V9R"}));
        // Each of the two exchanges stops the monitor timer once.
        QCOMPARE(rig.timers.stopped, (QList<PanelTimer>{PanelTimer::Monitor, PanelTimer::Monitor}));
    }

    void regulatorReadWithoutAWholeReply_data()
    {
        // Silence, a short line and unreadable bytes of the right length all end in the same
        // no-reply message.
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("silence") << true << QByteArray();
        QTest::newRow("short line") << false << QByteArray("PID: 01000203000500015\r\n");
        QTest::newRow("garbage of the length")
            << false << QByteArray("PID: \x01\x02\x03zzzzzzzzzzzzzzzzzzz\r\n");
    }
    void regulatorReadWithoutAWholeReply()
    {
        QFETCH(bool, silent);
        QFETCH(QByteArray, reply);
        ScriptedRig rig;
        if (!silent)
            rig.link.arrive(reply);
        QVERIFY(!PidExchange(rig.channel).ReadRegulator());
        QCOMPARE(rig.progress.log.last(), QString(":Brak odpowiedzi zgrzewarki!"));
    }

    void requestsLeaveTheAnswerToTheMonitor()
    {
        Rig rig;
        PidExchange exchange(rig.channel);
        exchange.RequestPrescalers();
        exchange.RequestConfiguration();
        QCOMPARE(rig.commands(), (QStringList{"V8", "V604"}));
        QCOMPARE(rig.timers.stopped, (QList<PanelTimer>{PanelTimer::Usart, PanelTimer::Usart}));
        QVERIFY(rig.progress.log.isEmpty()); // nothing was read
        // The configuration dump is still waiting, unread, and arrives within 100 ms.
        QVERIFY(rig.linesWithin(100).contains("KONFIGURACJA"));
    }

    void remoteWeldRunsAndStops()
    {
        SimulatorOptions o;
        // At this scale, 25 ms gives the start line plus the lines at 10 ms and 20 ms, which makes
        // three lines.
        o.timeScale = 0.01; // a second of the welder's is 10 ms
        Rig rig(o);
        RemoteWeldTexts t = GoodWeld;
        t.weldTime = "5";
        t.coolingTime = "2";
        const RemoteWeld weld = std::get<RemoteWeld>(CheckRemoteWeld(t));
        RemoteWeldExchange(rig.channel).Start(weld);
        // A remote weld stops no timer, so the monitor keeps reading its lines.
        QVERIFY(rig.timers.stopped.isEmpty()); // the monitor goes on
        QStringList lines = rig.linesWithin(25);
        QCOMPARE(lines.size(), 3); // the start line and two seconds
        QVERIFY(lines.at(1).startsWith("ZGRZEWANIE t=1 s U=39.5 V"));

        // A second start during the weld is refused.
        RemoteWeldExchange(rig.channel).Start(weld);
        QVERIFY(rig.linesWithin(4).contains("ZGRZEWANIE W TOKU - START ODRZUCONY"));

        // The stop goes through the session rather than a channel.
        RemoteWeldExchange::Stop(rig.session);
        QCOMPARE(rig.linesWithin(4), QStringList{"ZGRZEWANIE PRZERWANE (STOP)"});
        // A full second here is 100 welder seconds with no further line, so the weld stayed
        // stopped.
        QVERIFY(rig.linesWithin(1000).isEmpty());
        const weldersim::PidState state = rig.welder.engine().pidState();
        QCOMPARE(state.weldStarts, 1);
        QCOMPARE(state.weldStops, 1);
        // The counts show one accepted start, one stop and one refused start.
        QCOMPARE(state.weldsRefused, 1);

        // Left to run, a weld welds, cools and ends.
        RemoteWeldExchange(rig.channel).Start(weld);
        lines = rig.linesWithin(1000);
        // The start line, five weld seconds, the cooling line (index 6) and the end line.
        QCOMPARE(lines.size(), 1 + 5 + 2 + 1);
        QCOMPARE(lines.at(6), QString("STUDZENIE 2 s"));
        QCOMPARE(lines.last(), QString("KONIEC ZGRZEWANIA"));
    }

    void stopGoesOverTheHidDevice()
    {
        auto hidState = std::make_shared<FakeHidState>();
        hidState->devices = {welder()};
        THID_Device hid(std::make_unique<FakeHid>(hidState));
        hid.FindDevice();
        QVERIFY(hid.DeviceOpened());
        TCommPort port;
        TZwrotnicaPortuDanych link(&port, &hid);
        link.LinkType = TZwrotnicaPortuDanych::HidLink;
        Clock::ManualClock clock;
        LinkSession session(link, clock);
        RemoteWeldExchange::Stop(session); // the serial port is not even open
        // One report: the whole frame.
        QCOMPARE(hidState->written,
                 QList<QByteArray>{
                     hidReport(CommandFrameSize, CommandFrameBytes(RemoteWeldStopFrame()))});
    }
};

// Runs without a GUI, since the exchanges need no windows.
QTEST_GUILESS_MAIN(TestPidExchange)
#include "tst_pidexchange.moc"
