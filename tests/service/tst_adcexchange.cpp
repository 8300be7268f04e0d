// The ADC page's and the triac and DAC bench's exchanges against the
// simulated welder in memory on a manual clock: channel reads, the stored
// channel mask, the bench's settings kept by the welder, silence and junk.

#include "PanelChannelRig.h"
#include "service/AdcExchange.h"
#include "service/PanelLink.h"
#include "service/ResistanceExchange.h"
#include "service/ServiceSettingsExchange.h"
#include "service/TriacDacExchange.h"
#include "texts/Tekstyekranowe.h"

#include <QtTest>

using weldersim::SimulatorOptions;
using namespace AdcReplies;

namespace {

using Rig = PanelChannelRig;

// The log line the channel writes when an exchange gets no reply; the tests compare the progress
// log against it.
const QString NoReply = QString::fromLatin1(PanelChannel::NoReplyLogLine);

} // namespace

// Each slot builds its own rig, so the command list, the clock and the log start empty in every
// case.
class TestAdcExchange : public QObject {
    Q_OBJECT
private slots:
    // The DAC value set first comes back in channel 4 of the read, and programming the mask {true,
    // false, true} leaves channel 1 reading zeros while channel 0 still reads a value.
    void channelsFollowTheDacAndTheMask()
    {
        Rig rig;
        QVERIFY(TriacDacExchange(rig.channel).SetDac(819));
        AdcExchange adc(rig.channel);
        auto line = adc.ReadChannels();
        QVERIFY(line);
        // A full read of the channels is a line of 78 characters.
        QCOMPARE(line->size(), 78);
        QCOMPARE(ReadChannel(*line, 4, "1").rawText, QString("00819"));
        for (int k = 0; k < ChannelCount; ++k)
            QVERIFY(ReadChannel(*line, k, "1").raw);
        // The line that was read is also logged unchanged, as the last log line.
        QCOMPARE(rig.progress.log.last(), QString::fromLatin1(*line));

        QVERIFY(adc.ProgramChannels({true, false, true}));
        const auto mask = adc.ReadChannelMask();
        QVERIFY(mask);
        QCOMPARE(*mask, (ChannelMask{true, false, true}));
        QVERIFY(rig.replyLine.isEmpty()); // the mask is not the panel's reply line
        line = adc.ReadChannels();
        QVERIFY(line);
        QVERIFY(ReadChannel(*line, 0, "1").raw != 0);
        QCOMPARE(ReadChannel(*line, 1, "1").rawText, QString("00000"));
        // One command per exchange, in call order: SetDac sends "V6 0D", each read "I",
        // programming the mask "P" and reading it back "Q".
        QCOMPARE(rig.commands(), (QStringList{"V6 0D", "I", "P", "Q", "I"}));
    }

    // The multi-line commands say so when the welder is silent, as the
    // single-line ones do: "P" and the counter reset "VJ".
    void silentWelderOnMultiLineCommands_data()
    {
        QTest::addColumn<bool>("counters");
        QTest::newRow("P") << false;
        QTest::newRow("VJ") << true;
    }
    // Frame 1 is silenced, so the single exchange fails, logs exactly one no-reply line and
    // reports the silent welder once.
    void silentWelderOnMultiLineCommands()
    {
        QFETCH(bool, counters);
        SimulatorOptions o;
        o.silentFrames = {1};
        Rig rig(o);
        const bool answered = counters ? ServiceSettingsExchange(rig.channel).ResetWeldCounters()
                                       : AdcExchange(rig.channel).ProgramChannels({true});
        QVERIFY(!answered);
        QCOMPARE(rig.progress.log, QStringList{NoReply});
        QCOMPARE(rig.progress.notResponding, 1);
    }

    void silenceAndJunk_data()
    {
        QTest::addColumn<bool>("garbage");
        QTest::newRow("silence") << false;
        QTest::newRow("junk before the reply") << true;
    }
    // The read is frame 1 and the mask request is frame 2, so both exchanges meet the same fault.
    void silenceAndJunk()
    {
        QFETCH(bool, garbage);
        SimulatorOptions o;
        if (garbage)
            o.garbageFrames = {1, 2};
        else
            o.silentFrames = {1, 2};
        Rig rig(o);
        AdcExchange adc(rig.channel);
        const auto line = adc.ReadChannels();
        const auto mask = adc.ReadChannelMask();
        if (!garbage) {
            QVERIFY(!line);
            QVERIFY(!mask);
            // Each silent exchange adds one no-reply line of its own.
            QCOMPARE(rig.progress.log, (QStringList{NoReply, NoReply}));
            return;
        }
        // Junk ahead of the line moves the fields: the channels read what
        // they find, unreadable ones "ERR", and nothing fails.
        QVERIFY(line);
        // The results are dropped: the loop only shows that reading every channel of a shifted
        // line goes through.
        for (int k = 0; k < ChannelCount; ++k)
            ReadChannel(*line, k, "1");
        // Junk may leave the mask unread, but a mask that is read still has one entry per channel.
        QVERIFY(!mask || mask->size() == ChannelCount);
    }

    // 65535 is the top of the 16-bit count. StopSweep also turns the triac relay off, and RouteDac
    // takes the DAC by number: DAC 2 is index 1.
    void benchSettingsAreKept()
    {
        Rig rig;
        TriacDacExchange bench(rig.channel);
        QVERIFY(bench.SendTriacCount(1000));
        QCOMPARE(rig.texts().triacCount, 1000);
        QVERIFY(bench.SendTriacCountPurged(65535));
        QCOMPARE(rig.texts().triacCount, 65535);
        QVERIFY(bench.SwitchTriacRelay(true));
        QVERIFY(rig.texts().triacRelay);
        QVERIFY(bench.StopSweep());
        QVERIFY(!rig.texts().triacRelay);
        QVERIFY(bench.SwitchPowerRelay(true));
        QVERIFY(rig.texts().powerRelay);
        QVERIFY(bench.RouteDac(2, true));
        QVERIFY(rig.texts().dacRouted[1]);
        QVERIFY(!rig.texts().dacRouted[0]);

        // The delay is not answered: nothing is waited for.
        const quint64 before = rig.clock.ticks();
        // No reply is awaited, so the manual clock does not move and the reply line stays empty,
        // yet the welder has stored the delay.
        bench.SendMuxDelay(200);
        QCOMPARE(rig.clock.ticks(), before);
        QCOMPARE(rig.texts().muxDelay, 200);
        QVERIFY(rig.replyLine.isEmpty());
    }

    // Each row gives the setting's enum value, the value sent and the command expected; the enum
    // value also indexes the welder's stored converter settings.
    void converterSettings_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("command");
        QTest::newRow("relay on") << int(ResistanceSetting::MeasurementRelay) << 1 << "V6 05";
        QTest::newRow("gain x8") << int(ResistanceSetting::ConverterGain) << 3 << "V6 06";
        QTest::newRow("ohms gain off") << int(ResistanceSetting::OhmsGain) << 0 << "V6 08";
        QTest::newRow("scan x10") << int(ResistanceSetting::ScanCount) << 10 << "V6 09";
        QTest::newRow("transmission start") << int(ResistanceSetting::Transmission) << 1 << "V6 0A";
        QTest::newRow("inhibit") << int(ResistanceSetting::Inhibit) << 0 << "V6 0B";
    }
    // A single setting sends one command, is stored by the welder, turns the monitor back on once
    // and logs "OK".
    void converterSettings()
    {
        QFETCH(int, setting);
        QFETCH(int, value);
        QFETCH(QString, command);
        Rig rig;
        QVERIFY(ResistanceExchange(rig.channel).Send(ResistanceSetting(setting), value));
        QCOMPARE(rig.commands(), QStringList{command});
        QCOMPARE(rig.texts().converterSettings[setting], value);
        QCOMPARE(rig.timers.monitorEnabled, 1);
        QCOMPARE(rig.progress.log, QStringList{"OK"});
    }

    void unansweredSettingSaysSo()
    {
        SimulatorOptions o;
        o.silentFrames = {1};
        Rig rig(o);
        // Only frame 1 is silenced: this send fails, but the next exchange uses frame 2 and is
        // answered, so one silence does not carry over.
        QVERIFY(!ResistanceExchange(rig.channel).Send(ResistanceSetting::Calibration));
        QVERIFY(TriacDacExchange(rig.channel).SwitchTriacRelay(false)); // frame 2 answered
    }
};

// Exchanges need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestAdcExchange)
#include "tst_adcexchange.moc"
