// The ADC page and the triac page through their handlers, offscreen, with
// the simulated welder in memory on a manual clock behind the main window.

#include "WelderBench.h"
#include "app/ServicePanelHost.h"
#include "service/AdcPage.h"
#include "service/PanelSerwis.h"
#include "service/TriacPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace welderbench;
using weldersim::SimulatorOptions;

namespace {

// The service panel shown in technician mode over the welder in memory.
struct AdcBench : MemoryBench {
    // Technician mode is set before the panel is built. The panel has the form as its parent, so
    // the form owns it. The service panel is shown before the two pages are looked up.
    explicit AdcBench(SimulatorOptions o = {}) : MemoryBench(std::move(o))
    {
        form->TechnicianMode = true;
        panel = new TPanelSerwisowy(std::make_unique<MainWindowPanelHost>(*form), form.get());
        connectDirectly();
        form->SBPanelSerwisowyClick();
        adc = panel->page<AdcPage>();
        triac = panel->page<TriacPage>();
    }
    // Looks a control up by object name anywhere under the panel and stops the run if it is
    // missing, so a renamed control fails at once instead of through a null pointer.
    template <typename T = QWidget> T *c(const char *name)
    {
        T *w = panel->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QString text(const char *label) { return c<QLabel>(label)->text(); }
    QStringList commands() { return sim().commands(); }
    // The commands sent from now on.
    QStringList since(int before) { return commands().mid(before); }

    // These point into widgets the panel owns and live only as long as the panel.
    TPanelSerwisowy *panel = nullptr;
    AdcPage *adc = nullptr;
    TriacPage *triac = nullptr;
};

} // namespace

class TestAdcPage : public QObject {
    Q_OBJECT
private slots:
    // The Polish locale makes numbers show with a decimal comma, so the expected texts are written
    // as "0,500".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }

    // The quantum button copies 0,000610501 into M8 and renames the header to "Ref". The DAC at
    // 819 then shows 819 × 0.000610501 ≈ 0.500 volts, and the read gives channel 4 the same raw
    // value and volts.
    void readShowsVoltsStatisticsAndDerivedValues()
    {
        AdcBench b;
        QVERIFY(b.adc && b.triac);
        b.c<QLineEdit>("EKwantARM")->setText("0,000610501");
        b.c<QPushButton>("SpeedButton85")->click();
        QCOMPARE(b.c<QLineEdit>("M8")->text(), QString("0,000610501"));
        QCOMPARE(b.text("Label16"), QString("Ref"));
        b.c<QSlider>("TrackBarDAC")->setValue(819); // the user's move sends it
        QCOMPARE(b.text("Label91"), QString("0,500"));
        QCOMPARE(b.sim().panelTexts().dacValue, 819);

        b.adc->BPobierzClick();
        QVERIFY(b.adc->AdcReadDone);
        QCOMPARE(b.text("L5"), QString("00819"));
        QCOMPARE(b.text("V5"), QString("0,500"));
        QCOMPARE(b.text("LTemp"), QString("50,0"));
        QCOMPARE(b.text("Label114"), QString("1,000"));
        QCOMPARE(b.text("LM5"), QString("819"));
        QCOMPARE(b.text("LD5"), QString("0"));
        // The monitor timer is running again once the read is over.
        QVERIFY(b.panel->TMonitorRS232->isActive());

        // The statistics reset shows "0" and starts again.
        b.c<QToolButton>("SpeedButton84")->click();
        QCOMPARE(b.text("LM1"), QString("0"));
        b.c<QLineEdit>("EU1")->setText("30");
        b.c<QLineEdit>("M1")->setText("x");
        // With these fields, channel 0 reads "ERR" on this read, and that read is left out of its
        // statistics.
        b.adc->BPobierzClick();
        QCOMPARE(b.text("L1"), QString("ERR"));
        QCOMPARE(b.text("LM1"), QString("0")); // an "ERR" channel stays out
        b.c<QToolButton>("SpeedButton87")->click();
        QCOMPARE(b.c<QLineEdit>("M1")->text(), QString("0")); // raw "ERR"
    }

    // A multiplier out of range, typed or set from the reference meter or the
    // quantum, is refused with the range named; the field keeps its value.
    void multiplierOutOfRangeIsRefused()
    {
        AdcBench b;
        auto *m1 = b.c<QLineEdit>("M1");
        m1->setText("0,5");
        emit m1->editingFinished();
        m1->setText("1e308");
        emit m1->editingFinished();
        QCOMPARE(m1->text(), QString("0,5"));
        QCOMPARE(b.prompts->asked.size(), 1);
        QCOMPARE(b.prompts->asked[0].text, QString("Mnożnik CH0: podaj liczbę od -100 do 100."));

        b.adc->BPobierzClick();
        QVERIFY(!b.text("V1").contains("inf"));
        // Channel 0's volts are its raw value times the kept 0.5, with three decimals and a comma.
        // For example, raw 100 gives "50,000".
        QCOMPARE(b.text("V1"),
                 QString::number(b.text("L1").toInt() * 0.5, 'f', 3).replace('.', ','));

        // A multiplier derived from a reference of 1e308 is refused too, with a second prompt.
        b.c<QLineEdit>("EU1")->setText("1e308");
        b.c<QToolButton>("SpeedButton87")->click();
        QCOMPARE(m1->text(), QString("0,5"));
        QCOMPARE(b.prompts->asked.size(), 2);

        // The quantum of 1e308 is refused as well, with a third prompt. No multiplier or header
        // changes.
        const QString header = b.text("Label16");
        b.c<QLineEdit>("EKwantARM")->setText("1e308");
        b.c<QPushButton>("SpeedButton85")->click();
        QCOMPARE(b.prompts->asked.size(), 3);
        QCOMPARE(b.prompts->asked[2].text, QString("1 kwant: podaj liczbę od -100 do 100."));
        QCOMPARE(m1->text(), QString("0,5"));
        QCOMPARE(b.text("Label16"), header); // nothing renamed either
    }

    // The read is frame 1 and is silenced, so the read never completes, L1 keeps its starting
    // "0000" and the memo gets the no-reply line.
    void silentWelderLeavesTheLabels()
    {
        SimulatorOptions o;
        o.silentFrames = {1};
        AdcBench b(o);
        b.adc->BPobierzClick();
        QVERIFY(!b.adc->AdcReadDone);
        QCOMPARE(b.text("L1"), QString("0000"));
        QVERIFY(b.panel->Memo1->toPlainText().contains(":Brak odpowiedzi zgrzewarki!"));
    }

    // The auto-read timer reads again only after one read has been answered, only while no other
    // exchange holds the lock and only while the panel is shown. Each read that goes through sends
    // one "I".
    void reReadOnlyWhileShownAndFree()
    {
        AdcBench b;
        b.c<QCheckBox>("CBAuto1")->setChecked(true);
        b.adc->AutoReadTimer();
        QCOMPARE(b.commands().count("I"), 0); // not before a read got its reply
        b.adc->BPobierzClick();
        b.adc->AutoReadTimer();
        QCOMPARE(b.commands().count("I"), 2);
        {
            // The guard holds the exchange lock until the end of this block.
            ExchangeGuard download(b.form->exchangeLock());
            b.adc->AutoReadTimer();
        }
        QCOMPARE(b.commands().count("I"), 2);
        b.panel->close();
        b.adc->AutoReadTimer();
        QCOMPARE(b.commands().count("I"), 2);
    }

    // Only the write and the read-back reach the welder; Button8 and Button7 send nothing. The
    // boxes read back match the mask written: CB1 and CB3 set, CB2 clear.
    void channelMaskWrittenAndReadBack()
    {
        AdcBench b;
        b.c<QPushButton>("Button8")->click();
        b.c<QCheckBox>("CB1")->setChecked(true);
        b.c<QCheckBox>("CB3")->setChecked(true);
        b.adc->Button9Click();
        b.c<QPushButton>("Button7")->click();
        b.adc->Button10Click();
        QVERIFY(b.c<QCheckBox>("CB1")->isChecked());
        QVERIFY(!b.c<QCheckBox>("CB2")->isChecked());
        QVERIFY(b.c<QCheckBox>("CB3")->isChecked());
        QCOMPARE(b.commands(), (QStringList{"P", "Q"}));
    }

    void routingGroupFollowsTheReply_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("answered") << false;
        QTest::newRow("silence") << true;
    }
    // In the silent row only frame 1, the routing, goes unanswered. The button is then not enabled
    // and the group is not coloured green. Switching off is frame 2, answered in both rows, and
    // leaves red with the button disabled.
    void routingGroupFollowsTheReply()
    {
        QFETCH(bool, silent);
        SimulatorOptions o;
        if (silent)
            o.silentFrames = {1};
        AdcBench b(o);
        b.adc->SpeedButton92Click(1);
        QCOMPARE(b.c<QPushButton>("SBDACOff")->isEnabled(), !silent);
        QCOMPARE(b.c<QGroupBox>("GBDAC1")->styleSheet().contains("#00ff00"), !silent);
        b.adc->SpeedButton92Click(0);
        QVERIFY(!b.c<QPushButton>("SBDACOff")->isEnabled());
        QVERIFY(b.c<QGroupBox>("GBDAC1")->styleSheet().contains("#ff0000"));
    }

    // A mux delay of 256 is refused while 255 is sent, and a count of 70000 is refused, as is a
    // minimum of 300 above a maximum of 200. The gain and scan buttons with nothing chosen ask for
    // a choice. That makes five prompts, and no command is sent.
    void badValuesSendNothing()
    {
        AdcBench b;
        b.c<QLineEdit>("EMuxInhDelay")->setText("256");
        b.adc->SpeedButton50Click();
        b.c<QLineEdit>("Edit4")->setText("70000");
        b.triac->Button16Click();
        b.c<QLineEdit>("Edit4")->setText("300");
        b.c<QLineEdit>("Edit5")->setText("200");
        b.triac->Button17Click();
        b.adc->SpeedButton75Click();
        b.adc->SpeedButton83Click();
        QCOMPARE(b.prompts->asked.size(), 5);
        QCOMPARE(b.prompts->asked[3].text, QString("Wybierz wzmocnienie"));
        QCOMPARE(b.prompts->asked[4].text, QString("Wybierz liczbę skanowań"));
        QVERIFY(b.commands().isEmpty());
        b.c<QLineEdit>("EMuxInhDelay")->setText("255");
        b.adc->SpeedButton50Click();
        QCOMPARE(b.sim().panelTexts().muxDelay, 255);
    }

    // Each setting is sent once from each of the two pages, so its command appears twice; choosing
    // a gain sends it at once. Scan index 9 stores a count of 10, and the gain 3 lands at index 1.
    void converterSettingsFromBothPages()
    {
        AdcBench b;
        b.c<QPushButton>("SpeedButton99")->click();
        b.c<QPushButton>("SpeedButton73")->click();
        b.c<QPushButton>("SpeedButton102")->click();
        b.c<QPushButton>("SpeedButton78")->click();
        auto *gain = b.c<QComboBox>("CB_MCP_3425_Gain");
        gain->setCurrentIndex(3);
        emit gain->activated(3); // the user's choice sends at once
        b.c<QPushButton>("SpeedButton75")->click();
        auto *scan = b.c<QComboBox>("CBScanCount");
        scan->setCurrentIndex(9);
        b.c<QPushButton>("SpeedButton83")->click();
        QCOMPARE(b.commands(),
                 (QStringList{"V6 05", "V6 05", "V6 08", "V6 08", "V6 06", "V6 06", "V6 09"}));
        QCOMPARE(b.sim().panelTexts().converterSettings[1], 3);
        QCOMPARE(b.sim().panelTexts().converterSettings[4], 10);
    }

    // With "Auto" checked, a preset that clamps the slider to 3000 still sends nothing, since only
    // a user's move sends. The explicit send then stores 3000.
    void countAndPresets()
    {
        AdcBench b;
        auto *bar = b.c<QSlider>("TrackBar1");
        bar->setValue(200); // "Auto" off: shown, not sent
        QCOMPARE(b.text("Label6"), QString("200"));
        QVERIFY(b.commands().isEmpty());
        b.c<QCheckBox>("CheckBox4")->setChecked(true);
        b.c<QPushButton>("Button186")->click(); // ARM range 3000..50000
        QCOMPARE(bar->minimum(), 3000);
        QCOMPARE(bar->value(), 3000);
        QVERIFY(b.commands().isEmpty()); // a range set in code sends nothing
        b.c<QPushButton>("SpeedButton91")->click();
        QCOMPARE(b.sim().panelTexts().triacCount, 3000);
        b.c<QLineEdit>("Edit4")->setText("0");
        b.c<QPushButton>("Button16")->click();
        b.c<QCheckBox>("CheckBox4")->setChecked(false);
        bar->setValue(1000);
        QCOMPARE(b.text("Label21"), QString("17,3611110000"));
        const int before = int(b.commands().size());
        // The count is split into two bytes for "X": 1000 = 3 × 256 + 232, shown as 3 and 232.
        b.c<QPushButton>("Button13")->click();
        QCOMPARE(b.text("Label7"), QString("3"));
        QCOMPARE(b.text("Label8"), QString("232"));
        QCOMPARE(b.since(before), QStringList{"X"});
        QCOMPARE(b.sim().panelTexts().triacCount, 1000);
        // The AVR preset sets only the maximum field to 1023; the slider's maximum stays 50000
        // until a range is applied.
        b.c<QPushButton>("Button29")->click(); // AVR: only Edit5
        QCOMPARE(b.c<QLineEdit>("Edit5")->text(), QString("1023"));
        QCOMPARE(bar->maximum(), 50000);
    }

    void sweepRunsDownAndEnds_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("start");
        QTest::newRow("from 255 to 0") << 0 << 255;
        QTest::newRow("ends at a minimum above 0") << 3000 << 3003;
    }
    // Starting sends "Z", checks "Auto", turns the relay on and relabels the button. Each tick
    // steps the count down by one with one "X". From 3003 to 3000 that takes three ticks, and the
    // count reaches the minimum while the sweep still runs. The next tick sends the closing "Z",
    // turns the relay off, stops the timer and copies the memo to the clipboard.
    void sweepRunsDownAndEnds()
    {
        QFETCH(int, minimum);
        QFETCH(int, start);
        AdcBench b;
        b.c<QLineEdit>("Edit4")->setText(QString::number(minimum));
        b.c<QLineEdit>("Edit5")->setText("50000");
        b.triac->ApplyRange();
        b.c<QSlider>("TrackBar1")->setValue(start);
        b.triac->SBStartAutroTriakClick();
        QVERIFY(b.triac->AutoTriacRunning);
        QVERIFY(b.c<QCheckBox>("CheckBox4")->isChecked());
        QVERIFY(b.sim().panelTexts().triacRelay);
        QCOMPARE(b.c<QPushButton>("SBStartAutroTriak")->text(), QString("Stop auto triak"));
        for (int k = 0; k < start - minimum; ++k)
            b.triac->TimerTriakTimer();
        QCOMPARE(b.sim().panelTexts().triacCount, minimum);
        QVERIFY(b.triac->AutoTriacRunning);
        b.triac->TimerTriakTimer();
        QVERIFY(!b.triac->AutoTriacRunning);
        QVERIFY(!b.triac->TimerTriak->isActive());
        QVERIFY(!b.sim().panelTexts().triacRelay);
        const QStringList sent = b.commands();
        QCOMPARE(sent.first(), QString("Z"));
        QCOMPARE(sent.count("X"), start - minimum);
        QCOMPARE(sent.last(), QString("Z"));
        QCOMPARE(QApplication::clipboard()->text(), b.panel->Memo1->toPlainText());
        QVERIFY(!QApplication::clipboard()->text().isEmpty());
    }

    void closingThePanelEndsTheSweep()
    {
        AdcBench b;
        // The clipboard is cleared so that text left by an earlier slot cannot pass for a copy.
        QApplication::clipboard()->clear();
        b.c<QSlider>("TrackBar1")->setValue(10);
        b.triac->SBStartAutroTriakClick();
        b.triac->TimerTriakTimer();
        b.panel->close();
        QVERIFY(!b.triac->AutoTriacRunning);
        QVERIFY(!b.sim().panelTexts().triacRelay);
        QVERIFY(QApplication::clipboard()->text().isEmpty()); // not run to its end
    }

    // Closed while an exchange waits for the welder (the window works
    // meanwhile): the sweep ends with its relay switched off once the
    // exchange is over.
    void closingThePanelDuringAnExchangeEndsTheSweepAfterIt()
    {
        AdcBench b;
        b.c<QSlider>("TrackBar1")->setValue(10);
        b.triac->SBStartAutroTriakClick();
        // The zero-delay close fires from the event loop that runs while the read waits for the
        // welder. The sweep's end, with its "Z", comes only after that read returns.
        QTimer::singleShot(0, b.panel, [&] { b.panel->close(); });
        b.adc->BPobierzClick();
        QVERIFY(b.panel->isHidden());
        QVERIFY(!b.triac->AutoTriacRunning);
        QVERIFY(!b.sim().panelTexts().triacRelay);
        QCOMPARE(b.commands().last(), QString("Z"));
    }

    // A lost link with the auto-read and the sweep running: one welder
    // search, and neither goes on afterwards, whichever ticks first.
    void lostLinkStartsOneSearchAndEndsTheRepeatingWork_data()
    {
        QTest::addColumn<bool>("sweepTicksFirst");
        QTest::newRow("auto-read ticks first") << false;
        QTest::newRow("sweep ticks first") << true;
    }
    // Closing the welder's port makes the next exchange fail and start the welder search. The
    // cancelled prompts end it. The first tickBoth must clear "Auto" and stop the sweep, in either
    // order; later ticks add no prompts, so only one search ran.
    void lostLinkStartsOneSearchAndEndsTheRepeatingWork()
    {
        QFETCH(bool, sweepTicksFirst);
        AdcBench b;
        b.c<QCheckBox>("CBAuto1")->setChecked(true);
        b.adc->BPobierzClick();
        b.c<QSlider>("TrackBar1")->setValue(10);
        b.triac->SBStartAutroTriakClick();
        QVERIFY(b.triac->AutoTriacRunning);
        b.welder->Close();
        // Four Cancel answers are queued for the prompts the search may show.
        b.prompts->answers = {Prompt::Cancel, Prompt::Cancel, Prompt::Cancel, Prompt::Cancel};
        const auto tickBoth = [&] {
            if (sweepTicksFirst)
                b.triac->TimerTriakTimer();
            b.adc->AutoReadTimer();
            b.triac->TimerTriakTimer();
        };
        tickBoth();
        const qsizetype askedBySearch = b.prompts->asked.size();
        QVERIFY(askedBySearch > 0);
        QVERIFY(!b.c<QCheckBox>("CBAuto1")->isChecked());
        QVERIFY(!b.triac->AutoTriacRunning);
        QVERIFY(!b.triac->TimerTriak->isActive());
        tickBoth();
        tickBoth();
        QCOMPARE(b.prompts->asked.size(), askedBySearch);
    }
};

QTEST_MAIN(TestAdcPage)
#include "tst_adcpage.moc"
