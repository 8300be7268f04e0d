// A voice message programmed end to end: the simulated welder on a
// pseudo-terminal behind COM3, reached through the program's own serial
// port, on the real clock.

#include "VoiceFixtures.h"
#include "WelderBench.h"
#include "app/ServicePanelHost.h"
#include "service/PanelSerwis.h"
#include "service/VoicePage.h"

#include <QTableWidget>
#include <QtTest>

using namespace welderbench;

class TestVoicePageOnTerminal : public QObject {
    Q_OBJECT
private slots:
    void messageProgrammedOverTheSerialPort()
    {
        Bench b;
        QVERIFY(b.startWelder({}));
        auto *panel =
            new TPanelSerwisowy(std::make_unique<MainWindowPanelHost>(*b.form), b.form.get());
        QVERIFY(b.connectDirectly());
        b.form->SBPanelSerwisowyClick();
        // Sound data with bytes that look like a frame and a line end.
        QByteArray sound = wavBytes(1000);
        sound.replace(44, 6, "TZ\r\nTZ");
        QVERIFY(QDir().mkpath("sounds"));
        QVERIFY(writeFileBytes("sounds/a.wav", sound));
        QVERIFY(writeFileBytes("sounds/a.txt", "2.Drugi"));

        auto *page = panel->page<VoicePage>();
        page->SBOdswierzClick();
        auto *grid = panel->findChild<QTableWidget *>(QStringLiteral("SBKomunikaty"));
        grid->setCurrentCell(1, 0);
        page->SBZaprogramujClick();

        QCOMPARE(grid->item(1, 3)->text(), QString("Zaprogramowany"));
        const weldersim::VoiceState welder = b.sim->voiceState();
        QCOMPARE(welder.pages.size(), 84);
        QCOMPARE(welder.pages.firstKey(), 85);
        QCOMPARE(welder.pages[85], sound.mid(44, 528));
        QCOMPARE(welder.pages[86], sound.mid(44 + 528) + QByteArray(56, '\0'));
        QCOMPARE(b.sim->badFrames(), 0);
    }
};

QTEST_MAIN(TestVoicePageOnTerminal)
#include "tst_voicepage_pty.moc"
