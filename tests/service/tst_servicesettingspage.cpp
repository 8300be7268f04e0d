// The service settings and advanced pages through their handlers: the
// simulated welder in memory behind the main window, technician mode on,
// the messages answered by script.

#include "PanelPageBench.h"
#include "service/AdvancedPage.h"
#include "service/ServiceSettingsFrames.h"
#include "service/ServiceSettingsPage.h"
#include "texts/ControlTexts.h"
#include "texts/Tekstyekranowe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace welderbench;
using weldersim::SimulatorOptions;

namespace {

// The panel in technician mode with its service settings page at hand.
struct PageBench : PanelPageBench {
    using PanelPageBench::PanelPageBench;
    // Drives the service settings and advanced pages through their click handlers on a
    // PanelPageBench, with the simulated welder in memory behind the main window. PageBench adds
    // shortcuts to the settings page and to the simulator's stored service settings. Each test
    // clicks named buttons, then compares the commands the simulator saw, the state it kept, the
    // messages asked and whether the panel's RS232 monitor timer runs. FixedNow swaps the
    // date-time source for a fixed moment and restores the previous one when it goes out of scope,
    // so "today" and clock texts are known. Bad input is expected to raise exactly one message and
    // send nothing.
    ServiceSettingsPage *settings() { return panel->page<ServiceSettingsPage>(); }
    weldersim::ServiceSettingsState state() { return sim().serviceSettings(); }
};

// The PC's clock at 07:08:09 on 5 March 2024 while it lives.
struct FixedNow {
    // InstallDateTimeSource hands back the source it replaces, which is kept for the destructor.
    FixedNow()
        : before(ServiceSettings::InstallDateTimeSource(
            [] { return QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)); }))
    {
    }
    // Restores the previous source, so a FixedNow must not outlive the test that made it.
    ~FixedNow() { ServiceSettings::InstallDateTimeSource(std::move(before)); }
    ServiceSettings::DateTimeSource before;
};

} // namespace

class TestServiceSettingsPage : public QObject {
    Q_OBJECT
private slots:
    // 17 model entries with an empty last one and nothing selected. The language combo shows only
    // placeholders, and texts are compared exactly, including the trailing blank on Button42.
    void pagesInTheirTabs()
    {
        PageBench b;
        QCOMPARE(b.panel->page(ServicePage::ServiceSettings), b.settings());
        QVERIFY(b.panel->page<AdvancedPage>());
        QCOMPARE(b.panel->page<AdvancedPage>()->parentWidget(), b.control("TabSheet6"));
        auto *models = b.control<QComboBox>("CBNazwaZgrzewarki");
        QCOMPARE(models->count(), 17);
        QCOMPARE(models->itemText(6), QString("YJ 401 HJ 1200"));
        QCOMPARE(models->itemText(16), QString());
        QCOMPARE(models->currentIndex(), -1);
        QCOMPARE(models->placeholderText(), QString("Wybierz"));
        QVERIFY(!models->isEditable());
        QCOMPARE(b.control<QComboBox>("ComboJezyk")->placeholderText(), QString("Wybierz język"));
        QCOMPARE(b.control<QPushButton>("Button42")->text(), QString("Wyzeruj liczniki zgrzewów "));
        // Every switch group with its caption and its two buttons.
        for (const auto &s : ServiceSettings::FeatureSwitches()) {
            auto *group =
                b.control<QGroupBox>(qPrintable(QStringLiteral("GroupBoxSwitch%1").arg(s.number)));
            QCOMPARE(group->title(), QString::fromUtf8(s.caption));
            QCOMPARE(group->findChildren<QPushButton *>().size(), 2);
        }
        // Building and showing the pages must send nothing.
        QVERIFY(b.commands().isEmpty());
    }

    void identityWrittenAndFoundAgain()
    {
        PageBench b;
        b.click("SpeedButton4");
        // Without a chosen model the button only asks, and sends nothing.
        QCOMPARE(b.asked(), QStringList{"Wybierz nazwęzgrzewarki!"});
        QVERIFY(b.commands().isEmpty());

        b.control<QComboBox>("CBNazwaZgrzewarki")->setCurrentIndex(6);
        b.click("SpeedButton4");
        // Typed lower case ends up as upper case in the serial edit.
        QTest::keyClicks(b.edit("Edit25"), "abc123");
        QCOMPARE(b.edit("Edit25")->text(), QString("ABC123"));
        b.click("Button40");
        // N is the model, from SpeedButton4; VH is the serial, from Button40.
        QCOMPARE(b.commands(), (QStringList{"N", "VH"}));
        QCOMPARE(b.state().model, QByteArray("YJ 401 HJ 1200"));
        QCOMPARE(b.state().modelIndex, 6);
        QCOMPARE(b.state().serialNumber, QByteArray("ABC123"));
        QVERIFY(b.panel->TMonitorRS232->isActive());

        // A new search reads what was written.
        b.panel->close();
        b.form->SBWyszukajZgrzewarkeClick();
        QVERIFY(b.form->WelderConnected);
        QCOMPARE(b.form->statusText(1), QString("YJ 401 HJ 1200 ABC123"));
        QCOMPARE(b.form->WelderModel, QString("YJ 401 HJ 1200"));
    }

    // setText stands in for pasting, which bypasses typing; the national characters are still
    // refused before anything is sent.
    void pastedNationalCharactersAreRefused()
    {
        PageBench b;
        b.edit("Edit25")->setText(QStringLiteral("ŁÓDŹ1"));
        b.click("Button40");
        QCOMPARE(b.asked(), QStringList{uiText(TxtNationalCharacters)});
        QVERIFY(b.commands().isEmpty());
    }

    // Each row puts one bad text into an edit and clicks the button that sends it. The one message
    // asked names the field.
    void badValuesSendNothing_data()
    {
        QTest::addColumn<QByteArray>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("field");
        QTest::newRow("clock day 123")
            << QByteArray("EditDzien") << "123" << QByteArray("Button12") << "3. Data i czas";
        QTest::newRow("clock year 12345")
            << QByteArray("EditRok") << "12345" << QByteArray("Button12") << "3. Data i czas";
        QTest::newRow("clock hour 25")
            << QByteArray("EditGodz") << "25" << QByteArray("Button12") << "3. Data i czas";
        QTest::newRow("calibration 31.4.")
            << QByteArray("Edit26") << "31" << QByteArray("Button41") << "4. Data kalibracji";
        QTest::newRow("calibration year")
            << QByteArray("Edit28") << "1" << QByteArray("Button41") << "4. Data kalibracji";
        QTest::newRow("sale month 13")
            << QByteArray("Edit30") << "13" << QByteArray("Button43") << "5. Data sprzedaży";
        QTest::newRow("first weld day only")
            << QByteArray("Edit23") << "4" << QByteArray("Button43") << "6. Data 1 zgrzewu";
        QTest::newRow("period text") << QByteArray("EOkresKal") << "x"
                                     << QByteArray("SpeedButton56") << "7.Okres kalibracji";
        QTest::newRow("period empty")
            << QByteArray("EOkresKal") << "" << QByteArray("SpeedButton56") << "7.Okres kalibracji";
    }
    void badValuesSendNothing()
    {
        QFETCH(QByteArray, edit);
        QFETCH(QString, text);
        QFETCH(QByteArray, button);
        QFETCH(QString, field);
        PageBench b;
        // Valid starting values. The calibration date is 30 April 2024, so "31" in Edit26 makes 31
        // April and is refused.
        b.edit("Edit26")->setText("30"); // 30.4. unless a row changes it
        b.edit("Edit27")->setText("4");
        b.edit("Edit28")->setText("2024");
        b.edit("Edit31")->setText("2024");
        b.edit("EditRok")->setText("2024");
        b.edit(edit.constData())->setText(text);
        b.click(button.constData());
        QCOMPARE(b.asked(), QStringList{ServiceSettings::BadValueMessage(field)});
        QVERIFY(b.commands().isEmpty());
    }

    void datesAndClockSent()
    {
        PageBench b;
        const FixedNow now;
        // SpeedButton5 fills the calibration date with today, unpadded: "5", "3", "2024".
        b.click("SpeedButton5");
        QCOMPARE(b.edit("Edit26")->text() + b.edit("Edit27")->text() + b.edit("Edit28")->text(),
                 QString("532024"));
        b.click("SpeedButton7");
        QCOMPARE(b.edit("Edit31")->text(), QString("2024"));
        b.edit("Edit24")->setText("2023");
        b.edit("Edit19")->setText("12");
        // SpeedButton45 zeroes the first weld's day and month and keeps its year.
        b.click("SpeedButton45");
        QCOMPARE(b.edit("Edit19")->text(), QString("00"));
        QCOMPARE(b.edit("Edit23")->text(), QString("00"));
        QCOMPARE(b.edit("Edit24")->text(), QString("2023"));

        // "Aktualizuj zegar": only while ticked.
        b.settings()->AutoSystemClockRefreshTimer();
        QCOMPARE(b.edit("EditDzien")->text(), QString("1"));
        // Ticking starts the 300 ms refresh; each tick fills the clock texts from the fixed now,
        // with day and month padded.
        b.control<QCheckBox>("CheckBox1")->setChecked(true);
        QVERIFY(b.settings()->AutoSystemClockRefresh->isActive());
        QCOMPARE(b.settings()->AutoSystemClockRefresh->interval(), 300);
        b.settings()->AutoSystemClockRefreshTimer();
        QStringList clock;
        for (const char *name :
             {"EditDzien", "EditMiesiac", "EditRok", "EditGodz", "EditMin", "EditSek"})
            clock << b.edit(name)->text();
        QCOMPARE(clock, (QStringList{"05", "03", "2024", "7", "8", "9"}));
        b.control<QCheckBox>("CheckBox1")->setChecked(false);
        QVERIFY(!b.settings()->AutoSystemClockRefresh->isActive());

        b.click("Button12");
        b.click("Button41");
        b.click("Button43");
        b.click("SpeedButton56");
        // Clock, calibration date, sale and first weld dates, then the period: one command each,
        // in click order.
        QCOMPARE(b.commands(), (QStringList{"U", "VI", "VK", "V5"}));
        QCOMPARE(b.state().clock, QByteArray("05.03.2024 07:08:09"));
        QCOMPARE(b.state().calibrationDate, QByteArray("05.03.2024"));
        QCOMPARE(b.state().saleDate, QByteArray("05.03.2024"));
        QCOMPARE(b.state().firstWeldDate, QByteArray("00.00.2023"));
        QCOMPARE(b.state().calibrationPeriod, 12);
        // The clock's reply is logged as its own line, the bare year.
        QVERIFY(b.panel->Memo1->toPlainText().split('\n').contains("2024"));
        // After the period the monitor stays off.
        QVERIFY(!b.panel->TMonitorRS232->isActive());
        QVERIFY(b.asked().isEmpty());
    }

    // A counter reset empties the weld memory and leaves the monitor running; BSC is sent as VXE
    // and ADV as VXP.
    void countersAndEdition()
    {
        PageBench b;
        b.click("Button42");
        QCOMPARE(b.sim().storedWelds(), 0);
        QVERIFY(b.panel->TMonitorRS232->isActive());
        b.click("BBSetTypBSC");
        QCOMPARE(b.state().edition, QByteArray("BSC"));
        b.click("BBSetTypADV");
        QCOMPARE(b.state().edition, QByteArray("ADV"));
        QCOMPARE(b.commands(), (QStringList{"VJ", "VXE", "VXP"}));
    }

    void languageOnlyOnTheUsersChoice()
    {
        PageBench b;
        auto *combo = b.control<QComboBox>("ComboJezyk");
        combo->setCurrentIndex(3); // from code: nothing
        QVERIFY(b.commands().isEmpty());
        // The change handler called with -1 sends nothing either.
        b.panel->page<AdvancedPage>()->ComboJezykChange(-1);
        QVERIFY(b.commands().isEmpty());
        combo->setFocus();
        // From index 3, Key_Up makes index 2, which is the language sent.
        QTest::keyClick(combo, Qt::Key_Up); // the user: "Holenderski"
        QCOMPARE(b.commands(), QStringList{"V5"});
        QCOMPARE(b.state().language, 2);
        QVERIFY(!b.panel->TMonitorRS232->isActive());
    }

    // Thirteen switches, each with its on and off buttons; numbers 2, 3 and 10 have none.
    void switchesAndResistanceCheck()
    {
        PageBench b;
        const QList<std::tuple<int, const char *, const char *>> buttons{
            {0, "SpeedButton31", "SpeedButton32"},  {1, "SpeedButton35", "SpeedButton36"},
            {4, "SpeedButton37", "SpeedButton38"},  {5, "SpeedButton33", "SpeedButton34"},
            {6, "SpeedButton27", "SpeedButton28"},  {7, "SpeedButton61", "SpeedButton62"},
            {8, "SpeedButton29", "SpeedButton30"},  {9, "SpeedButton43", "SpeedButton44"},
            {11, "SpeedButton46", "SpeedButton47"}, {12, "SpeedButton48", "SpeedButton49"},
            {13, "SpeedButton39", "SpeedButton40"}, {14, "SpeedButton69", "SpeedButton70"},
            {15, "SpeedButton71", "SpeedButton72"}};
        for (const auto &[number, on, off] : buttons) {
            b.click(on);
            QCOMPARE(b.state().switches.value(number), true);
            b.click(off);
            // The default of true makes a missing entry fail as well as a wrong one.
            QCOMPARE(b.state().switches.value(number, true), false);
        }
        QCOMPARE(b.state().switches.size(), 13);
        b.click("SpeedButton82");
        QVERIFY(!b.state().resistanceCheck);
        b.click("SpeedButton81");
        QVERIFY(b.state().resistanceCheck);
        // Two clicks for each of the 13 switches: 26 V4; the resistance check off and on: 2 V0.
        QCOMPARE(b.commands().count("V4"), 26);
        QCOMPARE(b.commands().count("V0"), 2);
        QVERIFY(b.panel->TMonitorRS232->isActive());
    }

    void lampButtons()
    {
        PageBench b;
        // Each lamp button stores its tag as the value for its letter; seven buttons send seven
        // V6.
        for (const auto &lamp : ServiceSettings::LampButtons()) {
            b.click(lamp.name);
            QCOMPARE(b.state().lamps.value(lamp.letter, -1), lamp.tag);
        }
        QCOMPARE(b.commands(), QStringList(7, "V6"));
        QCOMPARE(b.control<QPushButton>("SBVNCLRlyON")->text(),
                 QString("Sprawdź kabel transmisji"));
    }

    void linkErrorDuringTheModelStartsTheSearch()
    {
        PageBench b;
        b.control<QComboBox>("CBNazwaZgrzewarki")->setCurrentIndex(1);
        // With the simulated port closed, the model write hits a link error.
        b.welder->Close(); // the port went away
        b.prompts->answers = {Prompt::Cancel};
        b.click("SpeedButton4");
        // The cable message is answered with Cancel; the progress is hidden again and the pages
        // are usable again.
        QCOMPARE(b.asked(), QStringList{uiText(TxtCheckCableAndOk)});
        QVERIFY(b.progress->isHidden());
        QVERIFY(b.panel->PageControl1->isEnabled());
    }

    void scannerTest()
    {
        PageBench b;
        auto *combo = b.control<QComboBox>("ComboBox3");
        QVERIFY(combo->isEditable());
        QCOMPARE(combo->count(), 4);
        // Button1 sends the combo's first entry as a plain line; the simulator echoes it after KOD
        // PRZYJETY.
        b.click("Button1");
        QCOMPARE(b.commands(), QStringList{"line"});
        QVERIFY(b.panel->Memo1->toPlainText().contains("KOD PRZYJETY " + combo->itemText(0)));
        QVERIFY(!b.panel->TMonitorRS232->isActive()); // off until started again

        combo->setEditText(QString(32, '9'));
        b.click("Button1");
        // 32 characters are refused before sending, so the command count stays at one.
        QCOMPARE(b.asked(), QStringList{"Tekst nie może przekraczać 31 znaków!"});
        QCOMPARE(b.commands().size(), 1);
    }

    void busyPanelSendsNothing()
    {
        PageBench b;
        {
            // Holds the main window's exchange lock for the block, so every click finds the panel
            // busy; the guard releases it at the closing brace.
            ExchangeGuard mainExchange(b.form->exchangeLock());
            b.click("SpeedButton56");
            b.click("SpeedButton31");
            b.click("SBRedLedOn");
            b.click("Button1");
        }
        QVERIFY(b.commands().isEmpty());
    }
};

QTEST_MAIN(TestServiceSettingsPage)
#include "tst_servicesettingspage.moc"
