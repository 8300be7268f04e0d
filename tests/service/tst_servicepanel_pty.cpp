// The service panel end to end: the simulated welder on a pseudo-terminal
// behind COM3, reached through the program's own serial port and data port
// switch, on the real clock.

#include "WelderBench.h"
#include "app/ServicePanelHost.h"
#include "service/IdentificationPage.h"
#include "service/OwnerPage.h"
#include "service/PanelSerwis.h"
#include "texts/Tekstyekranowe.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

using namespace welderbench;
using weldersim::SimulatorOptions;

namespace {

QLineEdit *edit(QWidget *panel, const char *name)
{
    return panel->findChild<QLineEdit *>(QLatin1String(name));
}

struct PanelOnTerminal : Bench {
    explicit PanelOnTerminal(SimulatorOptions o)
    {
        started = startWelder(std::move(o));
        panel = new TPanelSerwisowy(std::make_unique<MainWindowPanelHost>(*form), form.get());
        if (started)
            started = connectDirectly();
        form->SBPanelSerwisowyClick();
    }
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
    void operatorsWrittenAndReadBack()
    {
        PanelOnTerminal b({});
        QVERIFY(b.started);
        const char *names[] = {"Edit6", "Edit7", "Edit8", "Edit9", "Edit10"};
        const QStringList written{"Adam", "Beata Zielinska", "", "Cezary 3", QString(20, 'D')};
        for (int k = 0; k < 5; ++k)
            edit(b.panel, names[k])->setText(written[k]);
        b.prompts->answers = {Prompt::Yes};
        b.panel->page<IdentificationPage>()->BZerujLicznClick();
        for (const char *name : names)
            edit(b.panel, name)->clear();
        b.panel->page<IdentificationPage>()->Button20Click();
        for (int k = 0; k < 5; ++k)
            QCOMPARE(edit(b.panel, names[k])->text().trimmed(), written[k]);
        QCOMPARE(b.sim->commands(), (QStringList{"S", "S", "S", "S", "S", "VA"}));
        QCOMPARE(b.sim->badFrames(), 0);
        QVERIFY(!b.progress->IsRed());
    }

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
        QVERIFY(b.prompts->asked.size() == 1);
    }
};

QTEST_MAIN(TestServicePanelOnTerminal)
#include "tst_servicepanel_pty.moc"
