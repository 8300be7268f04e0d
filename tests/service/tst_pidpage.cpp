// The PID page through its handlers, behind the main window, with the
// simulated welder in memory on a manual clock: the regulator written and
// read, the remote weld started, stopped (also while another exchange runs)
// and repeated until something ends the repetition, and the tool bar's
// calibration buttons.

#include "PanelPageBench.h"
#include "records/StringGrid.h"
#include "service/AdcPage.h"
#include "service/IdentificationPage.h"
#include "service/OwnerPage.h"
#include "service/PanelLink.h"
#include "service/PidFrames.h"
#include "service/PidPage.h"
#include "transfers/PobieranieDanych.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace welderbench;
using weldersim::SimulatorOptions;

namespace {

// The panel in technician mode with its PID page at hand.
struct PidBench : PanelPageBench {
    explicit PidBench(SimulatorOptions o = {}) : PanelPageBench(std::move(o))
    {
        page = panel->page<PidPage>();
    }
    // Lets `ms` of the welder's time pass and the monitor take what came.
    void monitorFor(int ms)
    {
        clock().advance(quint64(ms));
        panel->TMonitorRS232Timer();
    }
    QString log() const { return panel->Memo1->toPlainText(); }
    void setWeld(const QString &seconds) { edit("ECzasZgrz")->setText(seconds); }
    void tickRepetition(bool on)
    {
        control<QCheckBox>("CheckBox6")->setChecked(on);
        page->CheckBox6Click();
    }

    PidPage *page = nullptr;
};

const QString Refused =
    "The command was not started because the welder is sending data for the service panel: ";
const QString WeldRuns = "a remote weld is running. Stop it with \"Zgrzew STOP\" on the page "
                         "\"PID\" of the service panel, or wait until it has ended.";
const QString WeldNotStopped = "The weld could not be stopped from here: the link to the welder "
                               "was lost. Stop the weld on the welder.";

SimulatorOptions fastWelder()
{
    SimulatorOptions o;
    o.timeScale = 0.01; // a second of the welder's is 10 ms
    return o;
}

} // namespace

class TestPidPage : public QObject {
    Q_OBJECT
private slots:
    void regulatorWrittenOnlyWhenEveryValueFits()
    {
        PidBench b;
        QVERIFY(b.edit("ERegDelay")->text().isEmpty()); // its start: nothing to send
        b.page->BWyslijPIDClick();
        QCOMPARE(b.asked(), QStringList{"Nieprawidłowa wartość: Opóźnienie reg. napięcia"});
        QVERIFY(b.commands().isEmpty());

        b.edit("ERegDelay")->setText("3");
        b.edit("EPd")->setText("5"); // one character would move the scaling
        b.page->BWyslijPIDClick();
        QCOMPARE(b.asked().last(), QString("Nieprawidłowa wartość: P= (część dziesiętna)"));
        QVERIFY(b.commands().isEmpty());

        b.edit("EPd")->setText("00");
        b.page->BWyslijPIDClick();
        QCOMPARE(b.commands(), QStringList{"V9W"});
        QCOMPARE(b.sim().pidState().regulator, QByteArray("0100000000000500015003"));
        QVERIFY(b.log().contains("OK"));
    }

    void regulatorRead()
    {
        PidBench b;
        b.edit("ERegDelay")->setText("7");
        b.edit("EIc")->setText("02");
        b.page->BWyslijPIDClick();
        b.edit("EIc")->setText("xx");
        b.page->BOdczytajPIDClick();
        QCOMPARE(b.edit("EIc")->text(), QString("02"));
        QCOMPARE(b.edit("EMianownik")->text(), QString("05000"));
        QCOMPARE(b.edit("ERegDelay")->text(), QString("007"));
    }

    void regulatorReadWithoutReplyKeepsTheEdits()
    {
        SimulatorOptions o;
        o.silentFrames = {1};
        PidBench b(o);
        b.edit("EPc")->setText("42");
        b.page->BOdczytajPIDClick();
        QCOMPARE(b.edit("EPc")->text(), QString("42"));
        QCOMPARE(b.edit("EMianownik")->text(), QString("5000"));
        QVERIFY(b.log().endsWith(":Brak odpowiedzi zgrzewarki!"));
    }

    void prescalerComputed()
    {
        PidBench b;
        b.page->SpeedButton55Click();
        QCOMPARE(b.control<QLabel>("LPreskaler")->text(), QString("0,051"));
        b.edit("EMianownik")->setText("0");
        b.page->SpeedButton55Click();
        QCOMPARE(b.asked(), QStringList{"Nieprawidłowa wartość: Wsp. skalowania"});
        QCOMPARE(b.control<QLabel>("LPreskaler")->text(), QString("0,051"));
    }

    void switchesAndRequests()
    {
        PidBench b;
        b.control<QPushButton>("SpeedButton104")->click();
        b.control<QPushButton>("ButtonPrintPIDparams")->click();
        b.control<QPushButton>("Button18")->click();
        b.control<QPushButton>("BPobierzDaneKonfiguracji")->click();
        QCOMPARE(b.commands(), (QStringList{"V611", "V6Z", "V6Z", "V604"}));
        QVERIFY(b.sim().pidState().encryptionOff);
        QVERIFY(!b.sim().pidState().pidDisplay);
        // The dump comes to the log through the running monitor.
        b.monitorFor(50);
        QVERIFY(b.log().contains("KONFIGURACJA"));
    }

    void toolBarStartsCalibration()
    {
        PidBench b;
        b.control<QToolButton>("SpeedButton42")->click();
        b.control<QToolButton>("SpeedButton41")->click();
        QCOMPARE(b.commands(), (QStringList{"V51", "V52"}));
        QVERIFY(b.log().contains("KALIBRACJA START"));
        QVERIFY(b.panel->TMonitorRS232->isActive());
    }

    void startedWeldReachesTheLog()
    {
        PidBench b(fastWelder());
        b.panel->Memo1->appendPlainText("old");
        b.setWeld("3");
        b.control<QPushButton>("SpeedButton54")->click();
        QCOMPARE(b.commands(), QStringList{"V53"});
        QVERIFY(b.panel->TMonitorRS232->isActive());
        b.monitorFor(100);
        QVERIFY(!b.log().contains("old"));
        QVERIFY(b.log().contains("ZGRZEWANIE t=3 s U=39.5 V"));
        QVERIFY(b.log().endsWith("KONIEC ZGRZEWANIA"));
    }

    void stopGetsThroughWhileAnotherExchangeRuns()
    {
        PidBench b; // a progress line a second
        b.control<QPushButton>("SpeedButton54")->click();
        b.monitorFor(25);
        auto *stop = b.control<QPushButton>("SpeedButton51");
        bool stopEnabled = false, startEnabled = true;
        // STOP pressed once the read's frame has gone, between its lines.
        QTimer press;
        connect(&press, &QTimer::timeout, b.panel, [&] {
            if (!b.commands().contains("VA"))
                return;
            press.stop();
            stopEnabled = stop->isEnabled();
            startEnabled = b.control<QPushButton>("SpeedButton54")->isEnabled();
            stop->click();
        });
        press.start(0);
        b.panel->page<IdentificationPage>()->Button20Click(); // a multi-line read
        QVERIFY(stopEnabled);
        QVERIFY(!startEnabled);
        QCOMPARE(b.commands(), (QStringList{"V53", "VA", "V3"}));
        QCOMPARE(b.sim().pidState().weldStops, 1);
        // The read kept its reply; the welder's stop line went to the log.
        QCOMPARE(b.edit("Edit6")->text().trimmed(), QString("Jan Kowalski"));
        QVERIFY(b.log().contains("ZGRZEWANIE PRZERWANE (STOP)"));
        b.monitorFor(200000);
        QVERIFY(!b.log().contains("KONIEC ZGRZEWANIA"));
    }

    // A weld runs and another page's command waits for a reply that never
    // ends (the welder sends bytes without a line end): STOP clicked about 3 s into
    // the wait reaches the welder within half a second, and the command
    // still ends within its bound.
    void stopGoesOutWhateverThePanelWaitsFor_data()
    {
        QTest::addColumn<int>("reader");
        QTest::addColumn<bool>("babble");
        QTest::addColumn<int>("clickAfterMs");
        QTest::newRow("single line: PID read") << 0 << true << 3017;
        QTest::newRow("multi line: ADC programming") << 1 << true << 3017;
        QTest::newRow("short raw: ADC mask") << 2 << true << 3017;
        // A silent welder: the click comes during the no-reply display.
        QTest::newRow("no-reply display after ADC programming") << 1 << false << 2017;
        // The owner page reads the configuration register first, over a session of its own.
        QTest::newRow("owner page: configuration register") << 3 << false << 37;
    }
    void stopGoesOutWhateverThePanelWaitsFor()
    {
        QFETCH(int, reader);
        QFETCH(bool, babble);
        QFETCH(int, clickAfterMs);
        SimulatorOptions o;
        o.babble = babble;    // bytes without a line end all the time
        o.silentFrames = {2}; // and no reply to the command
        o.timeScale = 1000;   // nor a line of the weld's meanwhile
        qint64 keyAt = -1;
        o.keyPressed = [&keyAt](int code) {
            if (code == 11 && keyAt < 0)
                keyAt = qint64(Clock::source().ticks());
        };
        PidBench b(std::move(o));
        b.control<QPushButton>("SpeedButton54")->click();
        b.monitorFor(25); // the weld's first line
        auto *stop = b.control<QPushButton>("SpeedButton51");
        const quint64 commandAt = b.clock().ticks();
        const quint64 clickAt = commandAt + quint64(clickAfterMs);
        // The click is handled when the windows work next.
        QTimer press;
        connect(&press, &QTimer::timeout, b.panel, [&] {
            if (b.clock().ticks() < clickAt)
                return;
            press.stop();
            stop->click();
        });
        press.start(0);
        auto *adc = b.panel->page<AdcPage>();
        if (reader == 0)
            b.page->BOdczytajPIDClick();
        else if (reader == 1)
            adc->Button9Click();
        else if (reader == 2)
            adc->Button10Click();
        else
            b.panel->page<OwnerPage>()->pageShown();
        QVERIFY(keyAt >= 0);
        QVERIFY2(quint64(keyAt) - clickAt <= 500, qPrintable(QString::number(keyAt - clickAt)));
        qInfo("STOP click to frame: %d ms (manual clock)", int(quint64(keyAt) - clickAt));
        QCOMPARE(b.sim().pidState().weldStops, 1);
        QVERIFY(b.clock().ticks() - commandAt
                <= quint64(PanelChannel::MultiLineBoundMs + PanelChannel::DrainBoundMs
                           + PanelChannel::ShortWaitMs));
        // The start, the command, the stop; after the stop the command ends
        // (the owner page reads no owner texts after its register).
        QCOMPARE(b.commands().size(), 3);
        QCOMPARE(b.commands().count("V3"), 1);
    }

    // A welder that keeps sending without a line end: the long wait shows
    // the progress window, and its cancel ends the command at once.
    void progressWindowsCancelEndsALongWait()
    {
        SimulatorOptions o;
        o.babble = true;
        o.silentFrames = {1};
        PidBench b(std::move(o));
        const quint64 commandAt = b.clock().ticks();
        quint64 shownAt = 0, cancelAt = 0;
        QTimer press;
        connect(&press, &QTimer::timeout, b.panel, [&] {
            if (!b.progress->isVisible())
                return;
            if (!shownAt)
                shownAt = b.clock().ticks();
            if (b.clock().ticks() >= shownAt + 1000 && !cancelAt) {
                cancelAt = b.clock().ticks();
                b.progress->Button->click();
            }
        });
        press.start(0);
        b.panel->page<AdcPage>()->Button9Click(); // "P", a multi-line reply
        QVERIFY(shownAt - commandAt >= quint64(PanelChannel::LongWaitMs));
        QVERIFY(cancelAt > 0);
        // Then only the no-reply display.
        QVERIFY(b.clock().ticks() - cancelAt
                <= quint64(PanelChannel::PumpEveryMs + TFPobieranieDanych::NoReplyDisplayMs));
        QVERIFY(b.progress->isHidden());
        QCOMPARE(b.commands(), QStringList{"P"});
    }

    // While the panel has the welder send on its own, no transfer of the
    // main window starts: each says what runs and how it ends, sends nothing
    // and leaves the table as it was. Once it has ended they start again.
    void transfersWaitWhileThePanelHasTheWelderSend_data()
    {
        QTest::addColumn<QString>("activity");
        QTest::addColumn<QString>("message");
        QTest::newRow("remote weld") << "weld" << WeldRuns;
        QTest::newRow("weld repetition") << "repetition" << WeldRuns;
        QTest::newRow("calibration")
            << "calibration"
            << "a calibration is running. Wait until the welder has finished it.";
        QTest::newRow("register preview")
            << "registers"
            << "the register preview is running. Wait until the welder stops sending its "
               "registers.";
        QTest::newRow("converter transmission")
            << "transmission"
            << "the MCP3425 converter's data transmission is running. Stop it with \"STOP\" in "
               "the group \"Transmituj dane ADC MCP3425\" (page \"ADC\", tab \"AVR\") of the "
               "service panel.";
    }
    void transfersWaitWhileThePanelHasTheWelderSend()
    {
        QFETCH(QString, activity);
        QFETCH(QString, message);
        PidBench b;
        b.setWeld("20");
        b.form->Grid->setRowCount(3);
        b.form->Grid->setCell(0, 1, "kept");
        if (activity == "weld")
            b.click("SpeedButton54");
        else if (activity == "repetition")
            b.tickRepetition(true); // its first start is still to come
        else if (activity == "calibration")
            b.control<QToolButton>("SpeedButton42")->click();
        else if (activity == "registers")
            b.control<QToolButton>("SpeedButton41")->click();
        else
            b.click("BitBtn11");
        b.monitorFor(1500); // the welder's lines come a second apart
        const QStringList sent = b.commands();
        const bool tableHidden = b.form->Grid->isHidden();

        using Transfer = void (TMForm::*)();
        const Transfer transfers[] = {&TMForm::SBPobierzZgrzewyDoTabeliClick,
                                      &TMForm::SBOdzyskajZgrzewyClick,
                                      &TMForm::SBPobierzRapUproszczonyClick,
                                      &TMForm::SBPobierzRapPelnyClick,
                                      &TMForm::SBUsunZgrzewyClick,
                                      &TMForm::Wyczyekran1Click};
        for (const Transfer transfer : transfers) {
            b.prompts->asked.clear();
            (b.form.get()->*transfer)();
            QCOMPARE(b.asked(), QStringList{Refused + message});
        }
        QCOMPARE(b.commands(), sent);
        QCOMPARE(b.form->Grid->cell(0, 1), QString("kept"));
        QCOMPARE(b.form->Grid->isHidden(), tableHidden);

        // Ended: by its stop, or by the welder once its time has passed.
        if (activity == "weld" || activity == "repetition")
            b.click("SpeedButton51");
        else if (activity == "transmission")
            b.click("BitBtn10");
        else
            b.monitorFor(3000); // its last lines
        if (activity == "calibration" || activity == "registers")
            b.clock().advance(TPanelSerwisowy::ToolBarActivityQuietMs);
        QCOMPARE(int(b.panel->welderActivity()), int(WelderActivity::None));
        b.monitorFor(100); // the welder's last line
        b.monitorFor(100); // and quiet since
        b.prompts->asked.clear();
        answerStartDialog(false);
        b.form->SBPobierzZgrzewyDoTabeliClick();
        QVERIFY(b.asked().isEmpty());
        QCOMPARE(b.form->Grid->rowCount(), 37); // the welder's 36 welds
    }

    // A weld ends by itself once its time, its cooling and the margin of
    // the repetition have passed.
    void weldCountsAsRunningForItsTime()
    {
        PidBench b;
        b.setWeld("20");
        b.edit("ECzasStudz")->setText("5");
        b.click("SpeedButton54");
        b.clock().advance(20000 + 5000 + 12000 - 1);
        QCOMPARE(int(b.panel->welderActivity()), int(WelderActivity::RemoteWeld));
        b.clock().advance(1);
        QCOMPARE(int(b.panel->welderActivity()), int(WelderActivity::None));
    }

    // Closing the panel mid-weld asks first: Yes stops the weld, No lets it
    // run (the transfers keep waiting, and the panel comes back on its PID
    // page), Cancel keeps the panel open.
    void closingThePanelMidWeldAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("stops");
        QTest::newRow("stop it") << int(Prompt::Yes) << true << 1;
        QTest::newRow("let it run") << int(Prompt::No) << true << 0;
        QTest::newRow("stay") << int(Prompt::Cancel) << false << 0;
    }
    void closingThePanelMidWeldAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(int, stops);
        PidBench b;
        b.click("SpeedButton54");
        b.monitorFor(1500);
        b.prompts->answers = {Prompt::Button(answer)};
        b.panel->close();
        QCOMPARE(b.asked(),
                 QStringList{"A remote weld is still running. Stop it before the panel closes?"});
        QCOMPARE(b.panel->isHidden(), closed);
        QCOMPARE(b.sim().pidState().weldStops, stops);
        QCOMPARE(b.panel->welderActivity() == WelderActivity::RemoteWeld, stops == 0);
        if (answer != int(Prompt::No))
            return;
        b.prompts->asked.clear();
        b.form->SBPobierzZgrzewyDoTabeliClick();
        QCOMPARE(b.asked(), QStringList{Refused + WeldRuns});
        // The weld's lines wait for the panel's log, not the hidden text view.
        b.clock().advance(3000);
        b.form->USARTTimer();
        QVERIFY(b.form->Pulpit->document()->isEmpty());
        b.form->SBPanelSerwisowyClick();
        QCOMPARE(b.panel->PageControl1->currentIndex(), int(ServicePage::Pid));
        b.monitorFor(10);
        QVERIFY(b.log().contains("ZGRZEWANIE t=4 s"));

        // Without a weld the panel closes without a word.
        b.click("SpeedButton51");
        b.prompts->asked.clear();
        b.panel->close();
        QVERIFY(b.panel->isHidden());
        QVERIFY(b.asked().isEmpty());
    }

    // STOP on a dropped link: the user reads that the weld could not be
    // stopped before the search; after the search the welder counts as
    // disconnected, the weld as running, and STOP stays usable, so once the
    // link is back it gets through.
    void stopOnADroppedLinkSaysTheWeldGoesOn()
    {
        int stopKeys = 0;
        SimulatorOptions o;
        o.keyPressed = [&stopKeys](int code) { stopKeys += code == 11; };
        PidBench b(std::move(o));
        b.click("SpeedButton54");
        b.monitorFor(1500);
        b.welder->Close();
        b.prompts->answers = {Prompt::Ok, Prompt::Cancel}; // the message, the search's question
        b.click("SpeedButton51");
        QVERIFY(b.asked().size() >= 2);
        QCOMPARE(b.asked().first(), WeldNotStopped);
        QVERIFY(b.log().contains(WeldNotStopped));
        QCOMPARE(stopKeys, 0);
        QVERIFY(!b.form->WelderConnected);
        QCOMPARE(int(b.panel->welderActivity()), int(WelderActivity::RemoteWeld));
        auto *stop = b.control<QPushButton>("SpeedButton51");
        QVERIFY(stop->isEnabled());

        QVERIFY(b.connectDirectly());
        b.prompts->asked.clear();
        stop->click();
        QVERIFY(b.asked().isEmpty());
        QCOMPARE(stopKeys, 1);
        QCOMPARE(int(b.panel->welderActivity()), int(WelderActivity::None));
    }

    void repetition()
    {
        PidBench b(fastWelder());
        b.tickRepetition(true);
        QVERIFY(b.page->TAutoStartZgrz->isActive());
        QCOMPARE(b.page->TAutoStartZgrz->interval(), 112000);
        b.page->TAutoStartZgrzTimer();
        b.page->TAutoStartZgrzTimer(); // refused by the welder: still welding
        QCOMPARE(b.commands(), (QStringList{"V53", "V53"}));
        QVERIFY(b.panel->TMonitorRS232->isActive());
        QVERIFY(b.page->TAutoStartZgrz->isActive());

        // STOP ends it; so do closing the panel and a welder search.
        b.control<QPushButton>("SpeedButton51")->click();
        QVERIFY(!b.page->TAutoStartZgrz->isActive());
        QVERIFY(!b.control<QCheckBox>("CheckBox6")->isChecked());
        b.tickRepetition(true);
        b.panel->close();
        QVERIFY(!b.page->TAutoStartZgrz->isActive());
        b.form->SBPanelSerwisowyClick();
        b.tickRepetition(true);
        b.panel->welderSearchStarted();
        QVERIFY(!b.page->TAutoStartZgrz->isActive());
        b.tickRepetition(true);
        b.tickRepetition(false);
        QVERIFY(!b.page->TAutoStartZgrz->isActive());
        QVERIFY(b.asked().isEmpty());
    }

    void repetitionEndsOnABadValueWithOneMessage()
    {
        PidBench b(fastWelder());
        b.tickRepetition(true);
        b.edit("ECzasStudz")->setText("300");
        b.page->TAutoStartZgrzTimer();
        QVERIFY(!b.page->TAutoStartZgrz->isActive());
        QVERIFY(!b.control<QCheckBox>("CheckBox6")->isChecked());
        QCOMPARE(b.asked(), QStringList{"Nieprawidłowa wartość: Czas studzenia"});
        QVERIFY(b.commands().isEmpty());
    }

    void repetitionEndsWhenTheLinkFails()
    {
        PidBench b(fastWelder());
        b.tickRepetition(true);
        b.welder->Close();
        b.prompts->answers = {Prompt::Cancel}; // the search's question
        b.page->TAutoStartZgrzTimer();
        QVERIFY(!b.page->TAutoStartZgrz->isActive());
        QVERIFY(!b.control<QCheckBox>("CheckBox6")->isChecked());
    }

    void presetsAndClipboard()
    {
        PidBench b;
        auto *presets = b.control<QComboBox>("CBNapZgrzZdalnyStart");
        b.page->CBNapZgrzZdalnyStartChange(presets->findText("16,0"));
        QCOMPARE(b.edit("EUzgrzCalk")->text(), QString("16"));
        QCOMPARE(b.edit("EUzgrzDzies")->text(), QString("0"));
        b.panel->Memo1->setPlainText("line 1\nline 2");
        b.page->Button30Click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("line 1\nline 2"));
    }
};

QTEST_MAIN(TestPidPage)
#include "tst_pidpage.moc"
