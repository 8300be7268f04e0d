// The service panel end to end: the simulated welder on a pseudo-terminal
// behind COM3, reached through the program's own serial port and data port
// switch, on the real clock.

#include "WelderBench.h"
#include "app/ServicePanelHost.h"
#include "records/StringGrid.h"
#include "service/IdentificationPage.h"
#include "service/OwnerPage.h"
#include "service/PanelSerwis.h"
#include "service/PidPage.h"
#include "texts/ControlTexts.h"
#include "texts/Tekstyekranowe.h"
#include "transfers/WeldDownloadFormat.h"
#include "weldersim/WeldData.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

using namespace welderbench;
using weldersim::SimulatorOptions;

namespace {

// Drives the service panel end to end against the simulated welder that the Bench base starts. The
// panel is built over the main window's host and connected directly before the service panel
// button opens it. Each test builds a PanelOnTerminal and checks that it started, then works the
// panel's edits, pages and handlers. It compares what the simulator received (commands, bad
// frames, key codes) and what the main form holds. Prompts are answered in advance through the
// bench's scripted answers and counted afterwards. Widgets are found by object name, and findChild
// yields null when a name doesn't match, so a renamed widget crashes the test rather than failing
// it.
QLineEdit *edit(QWidget *panel, const char *name)
{
    return panel->findChild<QLineEdit *>(QLatin1String(name));
}

// Bench with the welder started and the service panel open; `started` is true only when both the
// start and the direct connection succeeded.
struct PanelOnTerminal : Bench {
    // Technician mode is set before the welder starts. The panel exists before connectDirectly
    // runs, and the connection is skipped once the start has failed.
    explicit PanelOnTerminal(SimulatorOptions o, bool technician = false)
    {
        form->TechnicianMode = technician;
        started = startWelder(std::move(o));
        panel = new TPanelSerwisowy(std::make_unique<MainWindowPanelHost>(*form), form.get());
        if (started)
            started = connectDirectly();
        form->SBPanelSerwisowyClick();
    }
    // Switching the tab is what makes a page read from the welder when it opens, which the owner
    // test depends on.
    void openPage(const char *name)
    {
        panel->PageControl1->setCurrentWidget(panel->findChild<QWidget *>(QLatin1String(name)));
    }
    bool started = false;
    TPanelSerwisowy *panel = nullptr;
};

} // namespace

class TestServicePanelOnTerminal : public QObject {
    Q_OBJECT
private slots:
    // Five name fields, including an empty one and one of 20 characters, are written to the
    // welder, blanked, then read back. Text is trimmed before the comparison, so padding in what
    // comes back doesn't count.
    void operatorsWrittenAndReadBack()
    {
        PanelOnTerminal b({});
        QVERIFY(b.started);
        const char *names[] = {"Edit6", "Edit7", "Edit8", "Edit9", "Edit10"};
        const QStringList written{"Adam", "Beata Zielinska", "", "Cezary 3", QString(20, 'D')};
        for (int k = 0; k < 5; ++k)
            edit(b.panel, names[k])->setText(written[k]);
        // The write asks for confirmation; one Yes is queued before the click.
        b.prompts->answers = {Prompt::Yes};
        b.panel->page<IdentificationPage>()->BZerujLicznClick();
        for (const char *name : names)
            edit(b.panel, name)->clear();
        b.panel->page<IdentificationPage>()->Button20Click();
        for (int k = 0; k < 5; ++k)
            QCOMPARE(edit(b.panel, names[k])->text().trimmed(), written[k]);
        // The expected commands are one S per field, then a single VA for the read-back.
        QCOMPARE(b.sim->commands(), (QStringList{"S", "S", "S", "S", "S", "VA"}));
        QCOMPARE(b.sim->badFrames(), 0);
        QVERIFY(!b.progress->IsRed());
    }

    // The configuration word starts at 0x0100 in the simulator, and the owner page opens with it
    // and the owner data read.
    void ownerDataAndConfigurationWord()
    {
        SimulatorOptions o;
        o.configRegister = 0x0100;
        PanelOnTerminal b(o);
        QVERIFY(b.started);
        b.openPage("TabSheet5");
        QCOMPARE(edit(b.panel, "Edit34")->text(), QString("INW-0042"));
        auto *box = b.panel->findChild<QCheckBox *>(QStringLiteral("CBCzytajTraceability"));
        QVERIFY(box->isEnabled());
        // Clicks near the left edge at mid height, where the box itself sits, so it toggles the
        // way a user's click would. The expected word is 0x0102: 0x0100 stays set and 0x0002 is
        // added.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QCOMPARE(b.form->WelderConfigRegister, 0x0102);

        edit(b.panel, "Edit32")->setText("Firma Nowa");
        edit(b.panel, "Edit33")->setText("ul. Krotka 1");
        b.prompts->answers = {Prompt::Yes};
        b.panel->page<OwnerPage>()->Button45Click();

        // Read again: the page is read every time it opens.
        b.openPage("TabSheet4");
        edit(b.panel, "Edit32")->clear();
        b.openPage("TabSheet5");
        QCOMPARE(edit(b.panel, "Edit32")->text(), QString("Firma Nowa"));
        QCOMPARE(edit(b.panel, "Edit33")->text(), QString("ul. Krotka 1"));
        QVERIFY(box->isChecked());
        QCOMPARE(b.sim->badFrames(), 0);
        // Only the write was confirmed; opening the page again asked nothing.
        QVERIFY(b.prompts->asked.size() == 1);
    }

    // A remote weld streams its lines: the download is refused with what
    // runs and how to end it; after STOP it brings every weld with the
    // welder's own series.
    void downloadWaitsForTheRemoteWeld()
    {
        SimulatorOptions o;
        o.welds = 5;
        o.timeScale = 0.1; // a line every 100 ms
        PanelOnTerminal b(o, true);
        QVERIFY(b.started);
        auto *pid = b.panel->page<PidPage>();
        pid->SpeedButton54Click();
        // At 100 ms a line, 450 ms lets about four lines of the remote weld stream in.
        QTest::qWait(450);
        b.form->SBPobierzZgrzewyDoTabeliClick();
        QCOMPARE(b.prompts->asked.size(), 1);
        QVERIFY(b.prompts->asked[0].text.contains(uiText(TxtPanelRemoteWeldRuns)));
        // A refused download must not send F.
        QVERIFY(!b.sim->commands().contains("F"));

        pid->SpeedButton51Click();
        // The welder's answer to the stop has come, and nothing since.
        QTRY_VERIFY(b.panel->Memo1->toPlainText().contains("ZGRZEWANIE PRZERWANE (STOP)"));
        QTRY_VERIFY(!b.form->WelderStillSending());
        // The download's start dialog is answered in advance, before the click that raises it.
        answerStartDialog(true);
        b.form->SBPobierzZgrzewyDoTabeliClick();
        QVERIFY2(b.prompts->asked.size() == 1, qPrintable(b.prompts->asked.last().text));
        // A header row plus rows 1 to 5, one for each simulated weld.
        QCOMPARE(b.form->Grid->rowCount(), 6);
        for (int r = 1; r <= 5; ++r)
            QCOMPARE(b.form->Grid->cell(37, r),
                     WeldDownload::formatMeasurementSeries(weldersim::MeasurementBlock(r), 0,
                                                           QLocale::system().decimalPoint()));
        // Exactly one key code reached the simulator in the whole run.
        QCOMPARE(b.sim->keyCodes(), QList<int>{11});
    }
};

QTEST_MAIN(TestServicePanelOnTerminal)
#include "tst_servicepanel_pty.moc"
