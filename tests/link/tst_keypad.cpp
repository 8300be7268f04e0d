// The remote keypad: its keys against the simulated welder on a
// pseudo-terminal behind COM3, through the program's own serial port and the
// main window; the key press's bounded drain on a link that never goes quiet.

#include "WelderBench.h"
#include "app/Application.h"
#include "app/MainformKeypad.h"
#include "app/ServicePanelHost.h"
#include "link/KeyPress.h"
#include "link/Klawiatura.h"
#include "link/LinkInputWatch.h"
#include "link/LinkSession.h"
#include "link/ZwrotnicaDanych.h"
#include "records/StringGrid.h"
#include "service/PanelSerwis.h"

#include <QAbstractButton>
#include <QTimer>
#include <QtTest>

using namespace welderbench;
using weldersim::SimulatorOptions;

namespace {

// Every key of both keypads and the code it sends.
const QList<std::pair<const char *, int>> KeyCodes = {
    // Left keypad.
    {"Button14", 0},
    {"Button1", 1},
    {"Button2", 2},
    {"Button3", 3},
    {"Button5", 4},
    {"Button6", 5},
    {"Button7", 6},
    {"Button9", 7},
    {"Button10", 8},
    {"Button11", 9},
    {"Button13", 10},
    {"Button8", 11},
    {"Button12", 12},
    {"Button15", 13},
    {"Button16", 14},
    {"Button4", 15},
    // Right keypad.
    {"Button35", 0},
    {"Button22", 1},
    {"Button23", 2},
    {"Button24", 3},
    {"Button26", 4},
    {"Button27", 5},
    {"Button28", 6},
    {"Button30", 7},
    {"Button31", 8},
    {"Button32", 9},
    {"Button29", 11},
    {"Button36", 12},
    {"Image3", 14},
    {"Button25", 15},
    {"Image4", 16},
    {"Button19", 17},
    {"Image5", 18},
    {"Button20", 19},
    {"Button34", 20},
};

// The main window, a welder on COM3 and the keypad over the main window.
struct KeypadBench : Bench {
    // Wires the simulator's keyPressed callback into told, then starts the welder and connects
    // straight to it. The keypad is built even when that start fails, so each test checks started
    // before relying on the link.
    explicit KeypadBench(SimulatorOptions o = {})
    {
        // The lambda captures this, so it must not run after the bench is gone; the destructor
        // stops the simulator for that reason.
        o.keyPressed = [this](int code) { told.append(code); };
        started = startWelder(std::move(o)) && connectDirectly();
        // Parented to the form, so the keypad is deleted with the main window.
        keypad = new TFormKeypad(MainWindowKeypadHost(*form), form.get());
        keypad->show();
    }
    // The simulator calls the keyPressed lambda, which appends to told, so it has to stop before
    // the members are destroyed.
    ~KeypadBench()
    {
        if (sim)
            sim->stop(); // before `told` goes
    }
    // Looks the key up by object name among the keypad's children; a name with no such child gives
    // null.
    QAbstractButton *key(const char *name)
    {
        return keypad->findChild<QAbstractButton *>(QLatin1String(name));
    }
    void press(const char *name) { QTest::mouseClick(key(name), Qt::LeftButton); }
    // The widget holding the keys; its enabled state shows whether the keypad accepts presses.
    QWidget *keys() { return keypad->findChild<QWidget *>("Keys"); }

    bool started = false;
    TFormKeypad *keypad = nullptr;
    QList<int> told; // what the welder printed on its console, as it came
};

// A welder that never stops sending, on a clock that moves a millisecond
// every time it is read.
class BabblingLink final : public WelderLink {
public:
    // Always reports waiting input, so a drain loop never sees an empty line and can only stop on
    // its time bound.
    int BytesAvailable() override { return 300; }
    int Read(void *buffer, int count) override
    {
        std::memset(buffer, '#', size_t(count));
        // Counts every byte handed out, so the test can tell whether reading happened before the
        // first write.
        reads += count;
        return count;
    }
    quint8 ReadByte() override { return '#'; }
    void WriteByte(quint8 byte) override
    {
        // Records how much had been read when the first byte of the frame was written.
        if (written.isEmpty())
            readBeforeWrite = reads;
        written.append(char(byte));
    }
    // Returns at once, so waiting costs no time except through the clock.
    void WaitForInput(int) override {}
    int ByteTimeUs() const override { return 87; }

    qint64 reads = 0;
    qint64 readBeforeWrite = -1;
    QByteArray written;
};

class TickingClock final : public Clock::Source {
public:
    // Each read returns the current value and then moves one millisecond on, so any loop that
    // keeps polling the clock reaches its deadline.
    quint64 ticks() override { return now_++; }
    // Advances the clock instead of sleeping; negative waits count as zero.
    void block(int ms, const Clock::LinkWaiter *) override { now_ += quint64(qMax(ms, 0)); }

private:
    quint64 now_ = 0;
};

} // namespace

class TestKeypad : public QObject {
    Q_OBJECT
private slots:
    // Presses every key in table order and expects the simulator to receive the codes in that
    // order. The size check makes the table and the keypad's key list the same length: 16 left
    // plus 19 right gives 35.
    void everyKeySendsItsCode()
    {
        KeypadBench b;
        QVERIFY(b.started);
        QCOMPARE(b.keypad->Keys().size(), KeyCodes.size());
        QList<int> expected;
        for (const auto &[name, code] : KeyCodes) {
            QAbstractButton *key = b.key(name);
            QVERIFY2(key, name);
            // Every key needs a non-empty accessible name.
            QVERIFY2(!key->accessibleName().isEmpty(), name);
            b.press(name);
            expected << code;
        }
        QTRY_COMPARE(b.sim->keyCodes(), expected);
        QCOMPARE(b.told, expected);
        // One "V3" command per press, so 35 presses give 35 commands and nothing else.
        QCOMPARE(b.sim->commands(), QStringList(expected.size(), "V3"));
        QVERIFY(b.prompts->asked.isEmpty());
        // A successful press must leave the connection status timer running.
        QVERIFY(b.form->TimerStatusPolaczenia->isActive());
    }

    // Worked out apart from the program, under the build's default key.
    void framesOnTheWire_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("0") << 0
                           << QByteArray::fromHex("545a3abb68b05593ed393f461c4757d4591de84a"
                                                  "8af9dbc68cbd71f10d0a");
        QTest::newRow("11") << 11
                            << QByteArray::fromHex("545a3abb63b05593ed393f461c4757d4591de84a"
                                                   "8af9dbc68cbdc20b0d0a");
    }
    void framesOnTheWire()
    {
        // The expected frames are only valid under one key, so a build with another key skips the
        // test instead of failing.
        if (ProtocolKey().toByteArray() != "Tq7%mW!x9Lp#2Rz4v")
            QSKIP("built with another protocol key");
        QFETCH(int, code);
        QFETCH(QByteArray, wire);
        KeypadBench b;
        QVERIFY(b.started);
        // Sends the code directly rather than through a button; true means the frame went out.
        QVERIFY(b.keypad->WyslijKodKlawisza(quint8(code)));
        // Exactly one frame must arrive, matching the expected bytes byte for byte.
        QTRY_COMPARE(b.sim->keyFrames(), QList<QByteArray>{wire});
    }

    // Keys go over the serial port whatever the data port switch selects,
    // and what waits on the line is drained first.
    void waitingBytesDrainedAndSerialPortUsed()
    {
        KeypadBench b;
        QVERIFY(b.started);
        // Stops the receiver so the probe reply stays unread in the port buffer.
        b.form->USART->stop(); // the text-stream receiver would take the reply
        LinkSession session = b.form->WelderSession();
        session.send(*BuildMainCommand(MainCommand::Probe));
        // Waits until the whole probe reply sits unread on the line.
        QTRY_COMPARE(WelderPort.BytesAvailable(), ProbeReplySize); // the reply nobody read

        TZwrotnicaPortuDanych &dataSwitch = TZwrotnicaPortuDanych::instance();
        // Switching to the HID link just for the press shows that keys ignore the switch; it is
        // switched back at once so later code sees a serial link.
        dataSwitch.LinkType = TZwrotnicaPortuDanych::HidLink;
        b.press("Button25");
        dataSwitch.LinkType = TZwrotnicaPortuDanych::SerialLink;
        // The press has already emptied the line before it returns, since no wait comes between
        // the press and this check.
        QCOMPARE(WelderPort.BytesAvailable(), 0);
        QTRY_COMPARE(b.sim->keyCodes(), QList<int>{15});
        // The probe "A" first, then the key's "V3".
        QCOMPARE(b.sim->commands(), QStringList({"A", "V3"}));
    }

    // The error in the interface language, the system's reason after it.
    void closedPortShowsItsErrorAndSendsNothing_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("Polish") << 0
                                << "Zgrzewarka nie jest podłączona: port szeregowy jest zamknięty "
                                   "(błąd systemu 9: ";
        QTest::newRow("English")
            << 1 << "No welder is connected: the serial port is closed (system error 9: ";
    }
    void closedPortShowsItsErrorAndSendsNothing()
    {
        QFETCH(int, language);
        QFETCH(QString, text);
        KeypadBench b;
        QVERIFY(b.started);
        // 0 selects Polish, 1 English, matching the data rows.
        b.form->UiLanguage = language;
        WelderPort.Close();
        b.press("Button29");
        QCOMPARE(b.prompts->asked.size(), 1);
        QCOMPARE(b.prompts->asked[0].kind, Prompt::Kind::Error);
        const QString shown = b.prompts->asked[0].text;
        // The system's reason must follow the localized text and close with ')'; more than three
        // extra characters rules out an empty reason.
        QVERIFY2(shown.startsWith(text) && shown.endsWith(')') && shown.size() > text.size() + 3,
                 qPrintable(shown));
        // Gives any stray frame time to reach the simulator before checking that none came.
        QTest::qWait(100);
        QCOMPARE(b.sim->framesReceived(), 0);
        // The status display goes on following the link.
        QVERIFY(b.form->TimerStatusPolaczenia->isActive());
    }

    void pressDuringDownloadIsRefused()
    {
        SimulatorOptions o;
        o.welds = 12;
        KeypadBench b(o);
        QVERIFY(b.started);
        bool looked = false, keysEnabled = true, refused = false;
        // Runs the inner checks once the grid has at least three rows, which is while the download
        // is still going.
        whenReady([&] { return b.form->Grid->rowCount() >= 3; },
                  [&] {
                      looked = true;
                      keysEnabled = b.keys()->isEnabled();
                      b.press("Button8");
                      // A direct send during the download must be refused, not only the button
                      // press.
                      refused = !b.keypad->WyslijKodKlawisza(11);
                  });
        answerStartDialog(false);
        b.form->SBPobierzZgrzewyDoTabeliClick();
        QVERIFY(looked);
        QVERIFY(!keysEnabled);
        QVERIFY(refused);
        QCOMPARE(b.sim->keyCodes(), QList<int>());
        const StringGrid &grid = *b.form->Grid;
        const auto welds = b.sim->welds();
        // One header row plus one per weld: 12 welds give 13 rows.
        QCOMPARE(grid.rowCount(), int(welds.size()) + 1);
        for (int row = 1; row <= welds.size(); ++row)
            QCOMPARE(grid.cell(0, row), QString::fromLatin1(welds[row - 1].line.left(4)));
        QVERIFY(b.prompts->asked.isEmpty());
        // Afterwards the keys work again.
        QVERIFY(b.keys()->isEnabled());
        b.press("Button8");
        QTRY_COMPARE(b.sim->keyCodes(), QList<int>{11});
    }

    void panelButtonLeadsToTheServicePanel()
    {
        KeypadBench b;
        QVERIFY(b.started);
        // Parented to the main window and hidden until the keypad's button opens it.
        auto *panel =
            new TPanelSerwisowy(std::make_unique<MainWindowPanelHost>(*b.form), b.form.get());
        QVERIFY(panel->isHidden());
        // This one button both hides the keypad and shows the service panel.
        b.keypad->findChild<QAbstractButton *>("SpeedButton1")->click();
        QVERIFY(b.keypad->isHidden());
        QVERIFY(panel->isVisible());
        QCOMPARE(b.keypad->windowTitle(), QString("FormKeypad"));
        // The keypad is a tool window.
        QVERIFY(b.keypad->windowFlags().testFlag(Qt::Tool));
    }

    void drainOfABabblingWelderIsBounded()
    {
        BabblingLink link;
        TickingClock clock;
        LinkSession session(link, clock);
        // Must return although the link never goes quiet; only the ticking clock ending the drain
        // lets it finish.
        SendKeyPress(session, 7);
        // Positive means bytes were drained before the first byte of the key frame was written.
        QVERIFY(link.readBeforeWrite > 0);
        // After the drain, exactly one key-press frame for code 7 goes out and nothing else.
        QCOMPARE(link.written, CommandFrameBytes(*BuildMainCommand(MainCommand::KeyPress, 7)));
    }
};

int main(int argc, char *argv[])
{
    TApplication app(argc, argv); // shows what escapes a handler in an error box
    TestKeypad test;
    // Sets the source path used to find test data before the tests run.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_keypad.moc"
