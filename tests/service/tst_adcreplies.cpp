// The ADC page's and the triac and DAC bench's arithmetic: the channel fields
// of a reply, volts, statistics, derived values, texts and frames.

#include "service/AdcReplies.h"

#include <QtTest>

using namespace AdcReplies;

namespace {

// Sets the comma as the decimal separator, so every expected text in the rows below (for example
// "0,611") depends on this locale being the default.
const QLocale Polish(QLocale::Polish, QLocale::Poland);
// Eight fields of 8 characters ("Cn=ddddd") with two spaces between them make 8*8 + 7*2 = 78
// characters, so channel n's field starts at 10*n.
const QByteArray WorkedLine =
    "C0=01000  C1=02000  C2=05000  C3=00000  C4=00819  C5=04095  C6=00001  C7=00010";

// The CRC the frame carries once sealed (bytes 2-25).
quint16 crcOf(const CommandFrame &f)
{
    return Crc16(f.data() + 2, 24);
}

} // namespace

// Runs each reply, statistics, text and frame helper of AdcReplies against hand-worked numbers,
// under the Polish default locale.
class TestAdcReplies : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(Polish); }

    void workedReply_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("gauge");
        QTest::addColumn<QString>("volts");
        QTest::newRow("CH0") << 0 << "01000" << 1000 << "0,611";
        QTest::newRow("CH1") << 1 << "02000" << 2000 << "1,221";
        // The gauge is capped at 4095, but the volts still use the uncapped raw value: 5000 *
        // 0.000610501 = 3.0525 reads "3,053".
        QTest::newRow("CH2 above the gauge") << 2 << "05000" << 4095 << "3,053";
        QTest::newRow("CH3") << 3 << "00000" << 0 << "0,000";
        QTest::newRow("CH4") << 4 << "00819" << 819 << "0,500";
        QTest::newRow("CH5") << 5 << "04095" << 4095 << "2,500";
        QTest::newRow("CH6") << 6 << "00001" << 1 << "0,001";
        QTest::newRow("CH7") << 7 << "00010" << 10 << "0,006";
    }
    void workedReply()
    {
        QFETCH(int, channel);
        QFETCH(QString, raw);
        QFETCH(int, gauge);
        QFETCH(QString, volts);
        // Checks the layout the rows depend on before any field is read.
        QCOMPARE(WorkedLine.size(), 78);
        const ChannelReading r = ReadChannel(WorkedLine, channel, QStringLiteral("0,000610501"));
        QCOMPARE(r.rawText, raw);
        QCOMPARE(r.gauge, gauge);
        QVERIFY(r.volts);
        QCOMPARE(FixedText(*r.volts, 3), volts);
    }

    void unreadableChannelsShowErr_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("multiplier");
        // CH7 starts at offset 70, so cutting the line to 70 characters removes its whole field,
        // while CH6 (offsets 60 to 67) stays whole.
        QTest::newRow("70 characters: CH7 missing") << WorkedLine.left(70) << 7 << "1";
        QTest::newRow("field not a number") << QByteArray("C0=0x100") << 0 << "1";
        // A bad multiplier turns the raw text into "ERR" as well, even though the field itself
        // reads.
        QTest::newRow("multiplier not a number") << WorkedLine << 0 << "abc";
        QTest::newRow("empty multiplier") << WorkedLine << 1 << "";
    }
    void unreadableChannelsShowErr()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, channel);
        QFETCH(QString, multiplier);
        const ChannelReading r = ReadChannel(line, channel, multiplier);
        QCOMPARE(r.rawText, QString("ERR"));
        // raw and volts are both empty for every row, not only rawText.
        QVERIFY(!r.raw);
        QVERIFY(!r.volts);
        // The channel before the cut of a 70-character line still reads.
        QVERIFY(ReadChannel(WorkedLine.left(70), 6, QStringLiteral("1")).raw);
    }

    // A multiplier whose volts could not be shown (inf, or beyond ten
    // significant digits with three decimals) is out of range; the channel
    // then reads "ERR".
    void multiplierRange_data()
    {
        QTest::addColumn<QString>("multiplier");
        QTest::addColumn<int>("kind");      // MultiplierText
        QTest::addColumn<QString>("volts"); // of raw 99999; empty: "ERR"
        const int number = int(MultiplierText::Number);
        const int outOfRange = int(MultiplierText::OutOfRange);
        // Raw 99999 is used in every row: 99999 * 0.000610501 = 61.0494 reads "61,049".
        QTest::newRow("quantum") << "0,000610501" << number << "61,049";
        QTest::newRow("100") << "100" << number << "9999900,000";
        QTest::newRow("-100") << "-100" << number << "-9999900,000";
        // 99999 * 100.001 rounds to 10000000.000, which has eight integer digits plus three
        // decimals, more than ten significant digits; 100 still fits with 9999900.000.
        QTest::newRow("100.001") << "100.001" << outOfRange << "";
        QTest::newRow("1e308") << "1e308" << outOfRange << "";
        // -1e3 gives -99999000.000, which is also past ten significant digits, so it fails the way
        // a large positive value does.
        QTest::newRow("-1e3") << "-1e3" << outOfRange << "";
        QTest::newRow("not a number") << "abc" << int(MultiplierText::NotANumber) << "";
    }
    void multiplierRange()
    {
        QFETCH(QString, multiplier);
        QFETCH(int, kind);
        QFETCH(QString, volts);
        QCOMPARE(int(CheckMultiplier(multiplier)), kind);
        const ChannelReading r = ReadChannel("C0=99999", 0, multiplier);
        QCOMPARE(r.rawText, volts.isEmpty() ? QStringLiteral("ERR") : QStringLiteral("99999"));
        QCOMPARE(r.volts ? FixedText(*r.volts, 3) : QString(), volts);
    }

    void negativeReadingIsTheMinimumNotTheMaximum()
    {
        const QByteArray line = "C0=-0012  C1=00100";
        const ChannelReading r = ReadChannel(line, 0, QStringLiteral("1"));
        // The minus sign is kept in raw, while the gauge is floored at 0.
        QCOMPARE(*r.raw, -12);
        QCOMPARE(r.gauge, 0);
        RunningStat s;
        s.add(100);
        s.add(*r.raw);
        QCOMPARE(s.max, 100.0);
        // The -12 reading becomes the minimum and leaves the earlier 100 as the maximum.
        QCOMPARE(s.min, -12.0);
    }

    void statisticsCountARealZero()
    {
        RunningStat s;
        const double readings[] = {100, 0, 50};
        // A zero reading has to lower min and widen diff, so it can't be used to mean "no reading
        // yet"; after 50, neither value changes.
        const double mins[] = {100, 0, 0};
        const double diffs[] = {0, 100, 100};
        for (int k = 0; k < 3; ++k) {
            s.add(readings[k]);
            QCOMPARE(s.max, 100.0);
            QCOMPARE(s.min, mins[k]);
            QCOMPARE(s.diff, diffs[k]);
        }
        s.reset();
        // After reset the next add starts min over, so it becomes 7 and does not keep the earlier
        // 0.
        QVERIFY(!s.set);
        s.add(7);
        QCOMPARE(s.min, 7.0);
    }

    void derivedValues()
    {
        // 2000 / 819 = 2.442; the next two lines show that a zero divisor and a missing count both
        // give no value.
        QCOMPARE(FixedText(*PerDacCount(2000, 819), 3), QString("2,442"));
        QVERIFY(!PerDacCount(2000, 0));
        QVERIFY(!PerDacCount(std::nullopt, 819));
        const auto dac = ReadNumber(QStringLiteral("0,500"));
        // With a DAC value of 0,500, a reading of 0,500 gives 50,0 and a reading of 0,000 gives
        // -50,0.
        QCOMPARE(FixedText(*Temperature(ReadNumber("0,500"), dac), 1), QString("50,0"));
        QCOMPARE(FixedText(*Temperature(ReadNumber("0,000"), dac), 1), QString("-50,0"));
        // Either argument failing to read as a number leaves the temperature empty.
        QVERIFY(!Temperature(ReadNumber("0000"), ReadNumber("kwant?")));
        QCOMPARE(FixedText(*PerDacCount(819, 819), 3), QString("1,000"));
    }

    void referenceMeter_data()
    {
        QTest::addColumn<QString>("meter");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("multiplier");
        // The meter value divided by the raw count, at the given decimals: 30 / 1000 = 0,03.
        QTest::newRow("30 at 1000") << "30"
                                    << "1000" << 2 << "0,03";
        // 2.5 / 1000 = 0.0025, which rounds to "0,003" at three decimals; a point is read as well
        // as a comma.
        QTest::newRow("point separator") << "2.5"
                                         << "01000" << 3 << "0,003";
        // A zero, "ERR" or unreadable input gives the text "0", not an empty string.
        QTest::newRow("raw 0") << "30"
                               << "0000" << 2 << "0";
        QTest::newRow("raw ERR") << "30"
                                 << "ERR" << 2 << "0";
        QTest::newRow("meter not a number") << "x"
                                            << "1000" << 2 << "0";
    }
    void referenceMeter()
    {
        QFETCH(QString, meter);
        QFETCH(QString, raw);
        QFETCH(int, decimals);
        QFETCH(QString, multiplier);
        QCOMPARE(ReferenceMultiplier(meter, raw, decimals), multiplier);
    }

    void numbersReadEitherSeparator()
    {
        QCOMPARE(*ReadNumber("0,01"), 0.01);
        QCOMPARE(*ReadNumber(" 0.01 "), 0.01);
        QVERIFY(!ReadNumber(""));
        // More than one separator, and inf, are rejected, not read partly.
        QVERIFY(!ReadNumber("1,2,3"));
        QVERIFY(!ReadNumber("inf"));
        QCOMPARE(FixedText(0.5, 3, QLocale::c()), QString("0.500"));
        // The bounds are inclusive: 65535 passes and 65536 fails.
        QCOMPARE(*ReadInteger("65535", 0, TriacCountMax), 65535);
        QVERIFY(!ReadInteger("65536", 0, TriacCountMax));
        QVERIFY(!ReadInteger("-1", 0, MuxDelayMax));
        // Trailing characters fail the whole read.
        QVERIFY(!ReadInteger("5x", 0, MuxDelayMax));
    }

    void benchTexts()
    {
        // Always ten decimals, zero included.
        QCOMPARE(TriacTimeText(1000), QString("17,3611110000"));
        QCOMPARE(TriacTimeText(0), QString("0,0000000000"));
        QCOMPARE(DacVoltsText(819, "0,000610501"), QString("0,500"));
        QCOMPARE(DacVoltsText(4095, "0,000610501"), QString("2,500"));
        // An unreadable quantum gives the "kwant?" text, not a number.
        QCOMPARE(DacVoltsText(4095, "?"), QString("kwant?"));
    }

    void channelMaskFromRawBytes()
    {
        // One byte per channel; here the bytes other than 0xFF, including 0x01 and 0xFE, read as
        // off.
        const auto mask = ChannelMaskFromReply(QByteArray("\xFF\x00\xFF\x01\xFF\xFF\xFE\xFF", 8));
        QVERIFY(mask);
        QCOMPARE(*mask, (ChannelMask{true, false, true, false, true, true, false, true}));
        // A reply shorter than eight bytes gives no mask.
        QVERIFY(!ChannelMaskFromReply(QByteArray("\xFF\xFF\xFF", 3)));
    }

    void workedFrames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("bytes"); // from byte 2
        QTest::addColumn<int>("crc");
        QTest::newRow("read the channels")
            << CommandFrameBytes(PlainFrame(PanelCommand::BPobierzClick)) << QByteArray("I")
            << 0xCC6B;
        QTest::newRow("CH0 and CH2 on")
            << CommandFrameBytes(ProgramChannelsFrame({true, false, true}))
            << QByteArray("P\xFF\x00\xFF\x00\x00\x00\x00\x00", 9) << 0xEF97;
        QTest::newRow("count 1000")
            << CommandFrameBytes(TriacCountFrame(PanelCommand::TrackBar1Change, 1000))
            << QByteArray("X\x03\xE8") << 0xCF8A;
        QTest::newRow("DAC 4095") << CommandFrameBytes(DacValueFrame(4095))
                                  << QByteArray("V6\x0D\x01\x0F\xFF") << 0xD3DE;
        QTest::newRow("gain x8") << CommandFrameBytes(
            SubCommandFrame(PanelCommand::SpeedButton75Click, 3))
                                 << QByteArray("V6\x06\x03") << 0xD71B;
        QTest::newRow("scan x10") << CommandFrameBytes(
            SubCommandFrame(PanelCommand::SpeedButton83Click, 10))
                                  << QByteArray("V6\x09\x0A") << 0x0E3D;
    }
    void workedFrames()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, bytes);
        QFETCH(int, crc);
        // Only the bytes listed in the row are compared; the CRC is then computed again from the
        // frame rebuilt from its bytes.
        QCOMPARE(frame.mid(2, bytes.size()), bytes);
        QCOMPARE(int(crcOf(CommandFrameFromBytes(frame))), crc);
    }

    void routingFramesNameTheirAmplifier()
    {
        const CommandFrame on1 = DacRoutingFrame(PanelCommand::SpeedButton92Click, 1);
        // The button picks the amplifier byte and the second argument is carried in the last byte.
        QCOMPARE(CommandFrameBytes(on1).mid(2, 6), QByteArray("V6\x0E\x01\x00\x01", 6));
        const CommandFrame off2 = DacRoutingFrame(PanelCommand::SpeedButton96Click, 0);
        QCOMPARE(CommandFrameBytes(off2).mid(2, 6), QByteArray("V6\x0E\x02\x00\x00", 6));
    }
};

// The helpers need no widgets, so no GUI application is created.
QTEST_GUILESS_MAIN(TestAdcReplies)
#include "tst_adcreplies.moc"
