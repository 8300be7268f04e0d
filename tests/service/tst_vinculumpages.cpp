// The pages "Vinculum i Pamięć zgrzewów", "Barcodes" and "HID" through their
// handlers: the simulated welder in memory behind the main window, the HID
// console over a fake HID library, the messages answered by script.

#include "FakeHid.h"
#include "PanelPageBench.h"
#include "link/HIDDevice.h"
#include "link/ZwrotnicaDanych.h"
#include "service/BarcodesPage.h"
#include "service/HidPage.h"
#include "service/ServiceBarcodes.h"
#include "service/VinculumMemoryPage.h"
#include "service/WeldMemoryFrames.h"
#include "texts/ControlTexts.h"
#include "texts/Tekstyekranowe.h"
#include "transfers/ExchangeGuard.h"
#include "weldersim/WeldData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

using namespace welderbench;
using weldersim::SimulatorOptions;

namespace {

// The panel in technician mode with its memory, barcode and HID pages at hand.
struct PageBench : PanelPageBench {
    using PanelPageBench::PanelPageBench;
    // Each accessor fetches its page from the panel by type, so the tests act on the same page
    // objects the tabs hold, as pagesAreInTheirTabs checks.
    VinculumMemoryPage *memory() { return panel->page<VinculumMemoryPage>(); }
    BarcodesPage *barcodes() { return panel->page<BarcodesPage>(); }
    HidPage *hid() { return panel->page<HidPage>(); }
    // Splits the main log at newlines and drops empty pieces, so blank lines never count; a log
    // holding a single space still gives one entry, " ".
    QStringList log() { return panel->Memo1->toPlainText().split('\n', Qt::SkipEmptyParts); }
};

using Handler = void (*)(PageBench &);

} // namespace

// Registers the function-pointer type with Qt's meta-type system so data rows can carry it in a
// QTest column; only lambdas without captures convert to Handler.
Q_DECLARE_METATYPE(Handler)

class TestVinculumPages : public QObject {
    Q_OBJECT
private slots:
    void pagesAreInTheirTabs()
    {
        PageBench b;
        // Each typed accessor must return the very object the panel registers for that tab.
        QCOMPARE(b.panel->page(ServicePage::VinculumMemory), b.memory());
        QCOMPARE(b.panel->page(ServicePage::Barcodes), b.barcodes());
        QCOMPARE(b.panel->page(ServicePage::Hid), b.hid());
        QCOMPARE(b.control<QPushButton>("BitBtn1")->text(), QString("Test  pamięci (EEPROM 0)"));
        // The field list has 44 entries and entry 24 is "KodBledu"; the field-change tests below
        // pick index 24 and rely on this order.
        QCOMPARE(b.control<QComboBox>("ModyfIndex")->count(), 44);
        QCOMPARE(b.control<QComboBox>("ModyfIndex")->itemText(24), QString("KodBledu"));
        // C4 starts on the fourth service barcode, index 3 of ServiceBarcodes.
        QCOMPARE(b.control<QComboBox>("C4")->currentText(), QString(ServiceBarcodes[3]));
    }

    void weldDumpWithIncrement()
    {
        PageBench b;
        // With CheckBox3 checked a successful fetch adds one to Edit1: weld 2 is fetched and
        // logged as "NrZgrzewu: 2", and the field then reads 3.
        b.control<QCheckBox>("CheckBox3")->setChecked(true);
        b.edit("Edit1")->setText("2");
        b.memory()->Button3Click();
        QCOMPARE(b.commands(), QStringList{"O"});
        QCOMPARE(b.edit("Edit1")->text(), QString("3"));
        QVERIFY(b.log().contains("NrZgrzewu: 2"));
        // A weld dump leaves the RS232 monitor timer running afterwards, unlike the service
        // barcode further down.
        QVERIFY(b.panel->TMonitorRS232->isActive());

        // Previous and next move the number and fetch it, without the increment.
        b.memory()->SpeedButton65Click();
        // Next goes from 3 to 4 and previous back to 3; neither adds the increment on top,
        // although CheckBox3 is still checked.
        QCOMPARE(b.edit("Edit1")->text(), QString("4"));
        b.memory()->SpeedButton64Click();
        QCOMPARE(b.edit("Edit1")->text(), QString("3"));
        b.edit("Edit1")->setText("0");
        // Previous at 0 stays at 0 but still fetches weld 0, which is why it counts as the fourth
        // "O".
        b.memory()->SpeedButton64Click();
        QCOMPARE(b.edit("Edit1")->text(), QString("0"));
        b.edit("Edit1")->clear();
        b.memory()->SpeedButton64Click(); // nothing at all
        // Four fetches: the first button, next, previous, and previous at 0. Previous on an empty
        // field sends nothing and asks nothing, whereas next on an empty field asks (see the "next
        // with empty" row).
        QCOMPARE(b.commands(), (QStringList{"O", "O", "O", "O"}));
        QVERIFY(b.asked().isEmpty());

        // The reads and the lock leave the weld number alone.
        b.edit("Edit1")->setText("7");
        b.memory()->SpeedButton3Click();
        b.memory()->Button26Click();
        b.memory()->Button27Click();
        // CheckBox3 is still checked here, yet the counter read and Button26 and Button27 leave 7
        // untouched.
        QCOMPARE(b.edit("Edit1")->text(), QString("7"));
    }

    void pageDumpWithIncrementAfterAnEmptyDump()
    {
        SimulatorOptions o;
        o.silentFrames = {1};
        // The simulator is built with frame 1 listed in silentFrames.
        PageBench b(o);
        b.control<QCheckBox>("CheckBox2")->setChecked(true);
        b.edit("Edit2")->setText("200");
        b.edit("Edit11")->setText("1");
        // Dumps page 200 of chip 1 with CheckBox2 checked. The dump sends one "J" and leaves only
        // a single space in the log, yet still moves the page on to 201.
        b.memory()->Button4Click();
        QCOMPARE(b.commands(), QStringList{"J"});
        QCOMPARE(b.edit("Edit2")->text(), QString("201"));
        QCOMPARE(b.panel->Memo1->toPlainText(), QString(" "));
    }

    void valuesCheckedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("editName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Handler>("press");
        QTest::addColumn<QString>("message");
        // Each row gives the edit, the text typed into it, the button and the one message
        // expected. Most messages come from NumberEntryMessage with the field's label and its
        // upper limit, e.g. 9999 for a weld number.
        const auto weld = WeldMemory::NumberEntryMessage("Numer zgrzewu", 9999);
        QTest::newRow("weld 12345")
            << "Edit1"
            << "12345" << Handler([](PageBench &b) { b.memory()->Button3Click(); }) << weld;
        // Next adds one to the weld number, so its limit is one lower: 9998.
        QTest::newRow("next with empty")
            << "Edit1"
            << "" << Handler([](PageBench &b) { b.memory()->SpeedButton65Click(); })
            << WeldMemory::NumberEntryMessage("Numer zgrzewu", 9998);
        QTest::newRow("series of weld -1")
            << "Edit1"
            << "-1" << Handler([](PageBench &b) { b.memory()->BPobierzDanePomiaroweClick(); })
            << weld;
        // Page and chip numbers share the limit 255; "x" is not a number at all and gets the same
        // message as a number out of range.
        QTest::newRow("page 300") << "Edit2"
                                  << "300"
                                  << Handler([](PageBench &b) { b.memory()->Button4Click(); })
                                  << WeldMemory::NumberEntryMessage("Numer strony", 255);
        QTest::newRow("chip x") << "Edit11"
                                << "x" << Handler([](PageBench &b) { b.memory()->Button4Click(); })
                                << WeldMemory::NumberEntryMessage("EEprom", 255);
        QTest::newRow("pointer 10000")
            << "Edit12"
            << "10000" << Handler([](PageBench &b) { b.memory()->SpeedButton2Click(); })
            << WeldMemory::NumberEntryMessage("Wskaznik zapisu", 9999);
        QTest::newRow("weld 70000 to change")
            << "ModyfZgrzew"
            << "70000" << Handler([](PageBench &b) {
                   // A field must be chosen, otherwise the "no field chosen" message would come
                   // instead of the weld number's.
                   b.control<QComboBox>("ModyfIndex")->setCurrentIndex(24);
                   b.barcodes()->BWyslikModyfClick();
               })
            << WeldMemory::NumberEntryMessage("Zgrzew", 65535);
        QTest::newRow("value 70000") << "ModyfVal"
                                     << "70000" << Handler([](PageBench &b) {
                                            // Index 43 is the last of the 44 fields; the value
                                            // limit is 65535.
                                            b.control<QComboBox>("ModyfIndex")->setCurrentIndex(43);
                                            b.barcodes()->BWyslikModyfClick();
                                        })
                                     << WeldMemory::NumberEntryMessage("Wartość", 65535);
        QTest::newRow("no field chosen")
            << "ModyfVal"
            << "1" << Handler([](PageBench &b) { b.barcodes()->BWyslikModyfClick(); })
            << "Wybierz rejstr";
        // The chip command limit is 19 characters, so 20 'A's is one too many.
        QTest::newRow("chip command of 20")
            << "Edit47" << QString(20, 'A')
            << Handler([](PageBench &b) { b.memory()->WyslilPolecenieDoVinculum(4); })
            << "Tekst nie może przekraczać 19 znaków.";
        // This row names no edit: the handler types the 32-character barcode into combo C2 itself,
        // against a limit of 31.
        QTest::newRow("barcode of 32") << "" << QString(32, '1') << Handler([](PageBench &b) {
            b.control<QComboBox>("C2")->setCurrentText(QString(32, '1'));
            b.barcodes()->BZerujLicznikDziennyClick(1);
        }) << "Tekst nie może przekraczać 31 znaków!";
    }
    void valuesCheckedBeforeAnythingIsSent()
    {
        QFETCH(QString, editName);
        QFETCH(QString, text);
        QFETCH(Handler, press);
        QFETCH(QString, message);
        PageBench b;
        // An empty editName skips typing; this serves the barcode row, whose handler fills its own
        // combo.
        if (!editName.isEmpty())
            b.edit(editName.toLatin1().constData())->setText(text);
        // Rejected input must neither start nor stop the monitor, so its state is compared with
        // the state before the press.
        const bool monitorBefore = b.panel->TMonitorRS232->isActive();
        press(b);
        // Exactly one message and no command at all: the value is checked before anything is sent.
        QCOMPARE(b.asked(), QStringList{message});
        QVERIFY(b.commands().isEmpty());
        QCOMPARE(b.panel->TMonitorRS232->isActive(), monitorBefore);
    }

    void countersAndCount()
    {
        PageBench b;
        b.edit("Edit13")->setText("30");
        b.memory()->SpeedButton6Click();
        b.memory()->Button11Click();
        b.memory()->Button6Click();
        // Writing 30 welds made sends "VD", the count read sends "F" and gets back the 30 just
        // written, and "B" logs the welder's name.
        QCOMPARE(b.commands(), (QStringList{"VD", "F", "B"}));
        QCOMPARE(b.log(), (QStringList{"OK", "30", "SOLVA ZX-400"}));
    }

    void fieldChangeOfTheSelectedWeld()
    {
        PageBench b;
        // Selecting weld "5" in the table fills the weld field of the change form.
        b.panel->setSelectedWeld("5");
        QCOMPARE(b.edit("ModyfZgrzew")->text(), QString("5"));
        b.control<QComboBox>("ModyfIndex")->setCurrentIndex(24);
        b.edit("ModyfVal")->setText("3");
        // The one Yes answers the confirmation, whose text names the weld, the field and the
        // value.
        b.prompts->answers = {Prompt::Yes};
        b.barcodes()->BWyslikModyfClick();
        QCOMPARE(b.asked(),
                 QStringList{"Zapisać w pamięci zgrzewarki: zgrzew nr 5, KodBledu = 3?"});
        QCOMPARE(b.commands(), QStringList{"V6"});
        // Weld 5 is welds().at(4), since the list counts from zero; the checked field of its
        // record now reads "03", the value written as two digits.
        QCOMPARE(weldersim::RecordField(b.sim().welds().at(4).line, 128, 2), QByteArray("03"));
    }

    // A number the technician typed stays whatever is selected in the table
    // afterwards; emptying the field lets the selection fill it again.
    void typedWeldNumberStays()
    {
        PageBench b;
        // The barcodes page is shown before the keys are sent, as a technician would see it.
        b.panel->showPage(ServicePage::Barcodes);
        QLineEdit *weld = b.edit("ModyfZgrzew");
        // Selecting everything first makes the typed keys replace the field's text.
        weld->selectAll();
        QTest::keyClicks(weld, "17");
        // The table selection arrives after the typing and must not overwrite it.
        b.panel->setSelectedWeld("0003"); // a click on row 3, or a download
        QCOMPARE(weld->text(), QString("17"));
        b.control<QComboBox>("ModyfIndex")->setCurrentIndex(24);
        b.edit("ModyfVal")->setText("9");
        b.prompts->answers = {Prompt::Yes};
        b.barcodes()->BWyslikModyfClick();
        QCOMPARE(b.asked(),
                 QStringList{"Zapisać w pamięci zgrzewarki: zgrzew nr 17, KodBledu = 9?"});
        const auto &welds = b.sim().welds();
        // The write goes to weld 17, which is welds().at(16), and weld 3 keeps its own value.
        QCOMPARE(weldersim::RecordField(welds.at(16).line, 128, 2), QByteArray("09"));
        QVERIFY(weldersim::RecordField(welds.at(2).line, 128, 2) != QByteArray("09"));

        weld->selectAll();
        // Backspace over the selected text empties the field, which lets the next selection fill
        // it again: here "0004" exactly as given, zeros kept.
        QTest::keyClick(weld, Qt::Key_Backspace);
        b.panel->setSelectedWeld("0004");
        QCOMPARE(weld->text(), QString("0004"));
    }

    // Every write that changes what the welder's memory holds asks first,
    // naming what it writes; No sends nothing.
    void memoryWritesAskFirst_data()
    {
        // Rows set only what they need; the other values in the questions come from the fields as
        // the page starts, e.g. the write pointer 1 and weld 1.
        QTest::addColumn<Handler>("press");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("command");
        QTest::newRow("pointer") << Handler([](PageBench &b) { b.memory()->SpeedButton2Click(); })
                                 << "Zapisać w pamięci zgrzewarki: Wskaznik zapisu = 1?"
                                 << "VC";
        QTest::newRow("welds made") << Handler([](PageBench &b) {
            b.edit("Edit13")->setText("0");
            b.memory()->SpeedButton6Click();
        }) << "Zapisać w pamięci zgrzewarki: Liczba wykonanych zgrzewów = 0?"
                                    << "VD";
        QTest::newRow("weld counter")
            << Handler([](PageBench &b) { b.memory()->SpeedButton8Click(); })
            << "Zapisać w pamięci zgrzewarki: Licznik zgrzewów = 1?"
            << "VE";
        QTest::newRow("field change") << Handler([](PageBench &b) {
            b.control<QComboBox>("ModyfIndex")->setCurrentIndex(0);
            b.barcodes()->BWyslikModyfClick();
        }) << "Zapisać w pamięci zgrzewarki: zgrzew nr 1, NrZgrzewu = 1?"
                                      << "V6";
    }
    void memoryWritesAskFirst()
    {
        QFETCH(Handler, press);
        QFETCH(QString, question);
        QFETCH(QString, command);
        PageBench b;
        // A snapshot of the simulator's stored welds, so the No answer can be shown to leave
        // memory as it was.
        const int stored = b.sim().storedWelds();
        b.prompts->answers = {Prompt::No};
        press(b);
        // The question is asked even though the answer is No.
        QCOMPARE(b.asked(), QStringList{question});
        QVERIFY(b.commands().isEmpty());
        QCOMPARE(b.sim().storedWelds(), stored);
        b.prompts->answers = {Prompt::Yes};
        // The same press answered Yes sends the command; commands holding only that command proves
        // the No press sent nothing.
        press(b);
        QCOMPARE(b.commands(), QStringList{command});
    }

    // "Odczytaj" puts the welder's values into the edits the writes send.
    void readCountersFillsTheEdits()
    {
        PageBench b;
        b.edit("Edit12")->setText("42");
        b.edit("Edit14")->setText("250");
        // Two Yes answers, one for each of the two writes that put 42 and 250 into the welder.
        b.prompts->answers = {Prompt::Yes, Prompt::Yes};
        b.memory()->SpeedButton2Click();
        b.memory()->SpeedButton8Click();
        // The edits are spoiled or emptied so that only the read can restore them.
        b.edit("Edit12")->setText("x");
        b.edit("Edit13")->clear();
        b.edit("Edit14")->clear();
        b.memory()->SpeedButton3Click();
        QCOMPARE(b.edit("Edit12")->text(), QString("42"));
        // Edit13 gets the simulator's own count of stored welds, since no write changed it.
        QCOMPARE(b.edit("Edit13")->text(), QString::number(b.sim().storedWelds()));
        QCOMPARE(b.edit("Edit14")->text(), QString("250"));
    }

    void seriesWithIncrement()
    {
        PageBench b;
        b.control<QCheckBox>("CheckBox3")->setChecked(true);
        b.edit("Edit1")->setText("123");
        b.memory()->BPobierzDanePomiaroweClick();
        // A series fetch sends "V2" four times and logs four lines, yet Edit1 advances by one
        // only, from 123 to 124.
        QCOMPARE(b.commands(), (QStringList{"V2", "V2", "V2", "V2"}));
        QCOMPARE(b.edit("Edit1")->text(), QString("124"));
        QCOMPARE(b.log().size(), 4);
        b.memory()->Button5Click();
        // Button5 leaves "AGREVC" as the last log line.
        QCOMPARE(b.log().last(), QString("AGREVC"));
    }

    void serviceBarcodeLeavesTheMonitorOff()
    {
        PageBench b;
        // Service barcode index 3 sends the text "line" and logs the welder's identification line.
        b.barcodes()->BZerujLicznikDziennyClick(3);
        QCOMPARE(b.commands(), QStringList{"line"});
        QCOMPARE(b.log(), QStringList{"SOLVA ZX-400 FW 3.12"});
        // Unlike the weld dump, this exchange leaves the monitor timer stopped.
        QVERIFY(!b.panel->TMonitorRS232->isActive());
    }

    void chipCommandLogsItsFrame()
    {
        PageBench b;
        b.memory()->WyslilPolecenieDoVinculum(2);
        // The frame is logged with its control bytes as hex in angle brackets, followed by the
        // chip's reply line; the monitor runs again afterwards.
        QCOMPARE(b.log(), (QStringList{"TZV6<01><02>e<0D><0D><0A>", "D:\\>"}));
        QVERIFY(b.panel->TMonitorRS232->isActive());
    }

    void busyPanelReturnsAtOnce()
    {
        PageBench b;
        {
            // Holding the exchange lock in this inner scope makes every handler below return
            // without sending or asking; the guard releases the lock at the closing brace, before
            // the checks.
            ExchangeGuard mainExchange(b.form->exchangeLock());
            // 12345 would otherwise draw the out-of-range weld message, so an empty asked() shows
            // the handler returns before it even checks its input.
            b.edit("Edit1")->setText("12345"); // not even the message
            b.memory()->Button3Click();
            b.memory()->SpeedButton3Click();
            b.barcodes()->BZerujLicznikDziennyClick(0);
            b.memory()->BBVNCL_CTS_OnClick(1);
        }
        QVERIFY(b.commands().isEmpty());
        QVERIFY(b.asked().isEmpty());
    }

    void linkErrorStartsTheSearch()
    {
        PageBench b;
        b.control<QCheckBox>("CheckBox3")->setChecked(true);
        // Closing the welder port makes the next exchange fail at the link.
        b.welder->Close(); // the port went away
        // Cancel answers the cable question.
        b.prompts->answers = {Prompt::Cancel};
        b.memory()->Button3Click();
        QCOMPARE(b.asked(), QStringList{uiText(TxtCheckCableAndOk)});
        // Edit1 stays at 1 although CheckBox3 is checked: the increment follows only a successful
        // fetch.
        QCOMPARE(b.edit("Edit1")->text(), QString("1")); // nothing was fetched
        // The tab control is enabled again once the failed exchange is over.
        QVERIFY(b.panel->PageControl1->isEnabled());
    }

    // ---- HID console ----
    void hidConsole()
    {
        PageBench b;
        auto state = std::make_shared<FakeHidState>();
        // Constructing the device installs it as the global HID_Device that the page uses; its
        // fake library reads and writes through the shared state.
        THID_Device device(std::make_unique<FakeHid>(state));
        QCOMPARE(HID_Device, &device);
        auto *console = b.control<QPlainTextEdit>("Console_Memo");
        // Returns the console's lines, empty ones included.
        const auto lines = [console] { return console->toPlainText().split('\n'); };

        b.hid()->Button31Click();
        // There are no fake devices yet, so the search reports none.
        QCOMPARE(lines(), QStringList{"Brak urządzenia HID"});
        state->devices = {welder()};
        b.hid()->Button31Click();
        // With the welder listed, the search appends the device path and the read-pipe line after
        // the earlier line.
        QCOMPARE(lines().mid(1), (QStringList{"/dev/hidraw480", "Read pipe open..."}));
        b.hid()->Button35Click();
        // A second open of a device that is already open reports error 1.
        QCOMPARE(lines().last(), QString("Błąd: 1 - urządzenie już otwarte"));

        // The lamps follow the read thread.
        b.hid()->HidThreadStatusCheckerTimer();
        // The lamps change only when the timer handler runs, so the wait calls it on each poll
        // until the read thread shows as working.
        QVERIFY(QTest::qWaitFor([&] {
            b.hid()->HidThreadStatusCheckerTimer();
            return b.control<QLabel>("SReadThreadWorkingTicker")->property("lit").toBool();
        }));
        // Nothing was fed, so the lamp for input data stays dark.
        QVERIFY(!b.control<QLabel>("SInReportHasData")->property("lit").toBool());

        b.hid()->Button33Click();
        // The console reports the 65-byte report size, while the payload is the 13 bytes of
        // "Sample string".
        QCOMPARE(lines().last(), QString("Wysłano: 65 bajtów"));
        QCOMPARE(state->written.last(), hidReport(13, "Sample string"));
        b.hid()->Button37Click();
        // Button37 sends a 30-byte frame starting with "TZA".
        QCOMPARE(state->written.last(), hidReport(30, "TZA" + QByteArray(22, 'X') + "Y  \r\n"));
        state->writeFails = true;
        b.hid()->Button33Click();
        // A failing write is reported as 0 bytes sent.
        QCOMPARE(lines().last(), QString("Wysłano: 0 bajtów"));
        state->writeFails = false;

        b.edit("EStringToSend")->setText(QString(64, 'a'));
        const int written = int(state->written.size());
        b.hid()->Button33Click();
        // 64 characters exceed the limit of 63, so the message appears and no report is written.
        QCOMPARE(b.asked(), QStringList{"Tekst nie może przekraczać 63 znaków."});
        QCOMPARE(state->written.size(), written);

        b.hid()->Button36Click();
        b.hid()->HidThreadStatusCheckerTimer();
        // After Button36 the next timer tick shows the read thread stopped.
        QVERIFY(!b.control<QLabel>("SReadThreadWorkingTicker")->property("lit").toBool());

        // Failing opens: the second line says why.
        state->failOpenNumber = state->opens + 1;
        // Setting failOpenNumber one past the current count makes the next open fail. The read
        // side is opened first, giving error 2 and the system text for EACCES.
        b.hid()->Button35Click();
        QCOMPARE(lines().mid(lines().size() - 2),
                 (QStringList{"Błąd: 2 - nie można otworzyć urządzenia HID do odczytu",
                              qt_error_string(EACCES)}));
        // Two past the count lets the read open succeed and fails the write open, giving error 3.
        state->failOpenNumber = state->opens + 2;
        b.hid()->Button35Click();
        QCOMPARE(lines().mid(lines().size() - 2),
                 (QStringList{"Błąd: 3 - nie można otworzyć urządzenia HID do zapisu",
                              qt_error_string(EACCES)}));
        b.hid()->Button35Click();
        // With no failure planned, the open succeeds.
        QCOMPARE(lines().last(), QString("Read pipe open..."));

        b.hid()->Button32Click();
        // Button32 empties the console.
        QVERIFY(console->toPlainText().isEmpty());
    }

    void panelCommandsOverAClosedHidDevice()
    {
        PageBench b;
        auto state = std::make_shared<FakeHidState>();
        state->devices = {welder()};
        THID_Device device(std::make_unique<FakeHid>(state));
        // FindDevice opens the welder before the link is built on it.
        device.FindDevice();
        // The link has no serial port, only the HID device, and HidLink routes its traffic there.
        TZwrotnicaPortuDanych link(nullptr, &device);
        link.LinkType = TZwrotnicaPortuDanych::HidLink;
        // The form now talks to the welder over this link.
        b.form->UseWelderLink(*b.welder, link);

        // A chip command goes as one report of 30 bytes.
        b.memory()->BBVNCL_CTS_OnClick(1);
        QCOMPARE(state->written.size(), 1);
        // Byte 1 of the report holds its length, 30; no reply is fed, so the log ends with ":brak
        // odpowiedzi".
        QCOMPARE(state->written.first().at(1), char(30));
        QCOMPARE(b.log().last(), QString(":brak odpowiedzi"));

        // After Button36 neither command writes a report, and the chip command logs that Vinculum
        // does not answer.
        b.hid()->Button36Click();
        b.memory()->Button6Click();
        b.memory()->WyslilPolecenieDoVinculum(1);
        QCOMPARE(b.log().last(), QString("Solvarenko:Vinculum nie odpowiada"));
        QCOMPARE(state->written.size(), 1);
    }
};

QTEST_MAIN(TestVinculumPages)
#include "tst_vinculumpages.moc"
