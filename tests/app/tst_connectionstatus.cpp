// The connection status in status panel 0 through the main window's
// handlers, against the simulated welder in memory: it follows every change
// of what it shows, no timer keeps running once it is shown, and a transfer
// keeps it as it is until it ends.

#include "WelderBench.h"
#include "link/CommPort.h"
#include "records/StringGrid.h"

#include <QProgressBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

using namespace welderbench;
using weldersim::SimulatorOptions;

namespace {

const QColor Red(0xFF, 0x00, 0x00);
const QColor Green(0x00, 0xFF, 0x00);
const QColor Orange(0xFF, 0xA5, 0x00);

// The status once its timer has run (within its second), with nothing left
// running for it.
void settled(TMForm &form, const QString &text, const QColor &colour)
{
    QTRY_VERIFY_WITH_TIMEOUT(!form.TimerStatusPolaczenia->isActive(), 1500);
    QCOMPARE(form.statusText(0), text);
    QCOMPARE(form.PanelConnectionColor(), colour);
}

#define SETTLED(...)                                                                               \
    do {                                                                                           \
        settled(__VA_ARGS__);                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// How many frames the search sends before the welder counts as connected.
int searchFrames()
{
    MemoryBench bench;
    bench.form->SBWyszukajZgrzewarkeClick();
    return bench.form->WelderConnected ? bench.sim().framesReceived() : -1;
}

} // namespace

class TestConnectionStatus : public QObject {
    Q_OBJECT

private slots:
    // Connected by the search, a request the welder leaves unanswered, the
    // welder answering the next one, the language, the link lost.
    void followsTheWelder_data()
    {
        QTest::addColumn<QString>("answeredBy");
        QTest::newRow("erase") << "erase";
        QTest::newRow("download") << "download";
    }
    void followsTheWelder()
    {
        QFETCH(QString, answeredBy);
        const int frames = searchFrames();
        QVERIFY(frames > 0);
        SimulatorOptions o;
        o.silentFrames = {frames + 1}; // the report's request
        MemoryBench bench(o);
        TMForm &form = *bench.form;
        SETTLED(form, "Welder disconnected", Red);

        form.SBWyszukajZgrzewarkeClick();
        QVERIFY(form.WelderConnected);
        SETTLED(form, "Welder connected", Green);

        form.SBPobierzRapPelnyClick();
        QCOMPARE(form.statusText(0), QString("Welder is not responding"));
        SETTLED(form, "Welder is not responding", Orange);

        if (answeredBy == "erase") {
            bench.prompts->answers = {Prompt::Yes};
            form.SBUsunZgrzewyClick();
            QCOMPARE(bench.sim().storedWelds(), 0);
        } else {
            answerStartDialog(false);
            form.SBPobierzZgrzewyDoTabeliClick();
            QCOMPARE(form.Grid->rowCount(), 37);
        }
        QCOMPARE(form.statusText(0), QString("Welder connected"));
        SETTLED(form, "Welder connected", Green);

        form.SBPolskiClick();
        SETTLED(form, "Zgrzewarka podłączona", Green);

        // The cable is pulled: the next request finds the link gone.
        bench.welder->Close();
        bench.prompts->answers = {Prompt::Yes};
        QVERIFY_THROWS_EXCEPTION(ECommError, form.SBUsunZgrzewyClick());
        SETTLED(form, "Zgrzewarka niepodłączona", Red);
    }

    // A report streaming in after the welder was left silent: its lines
    // count as its answer.
    void linesFromTheWelderEndItsSilence()
    {
        MemoryBench bench;
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.SBPobierzRapUproszczonyClick();
        form.NoteWelderAnswered(false);
        QCOMPARE(form.statusText(0), QString("Welder is not responding"));
        auto &clock = static_cast<Clock::ManualClock &>(Clock::source());
        for (int i = 0; i < 1000 && form.Pulpit->document()->isEmpty(); ++i) {
            clock.advance(3);
            form.USARTTimer();
        }
        QVERIFY(!form.Pulpit->document()->isEmpty());
        QCOMPARE(form.statusText(0), QString("Welder connected"));
        QCOMPARE(form.PanelConnectionColor(), Green);
    }

    // The language changes while a download runs: the status stays as it is
    // for longer than its second, and shows the change once the download ends.
    void transferKeepsTheStatusUntilItEnds()
    {
        MemoryBench bench;
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.TimerStatusPolaczeniaTimer();
        SETTLED(form, "Welder connected", Green);

        bool looked = false;
        QString during;
        bool timerDuring = true;
        connect(form.ProgressBar, &QProgressBar::valueChanged, &form, [&] {
            if (std::exchange(looked, true))
                return;
            form.SBPolskiClick();
            QTest::qWait(1300);
            during = form.statusText(0);
            timerDuring = form.TimerStatusPolaczenia->isActive();
        });
        answerStartDialog(false);
        form.SBPobierzZgrzewyDoTabeliClick();
        QVERIFY(looked);
        QCOMPARE(during, QString("Welder connected"));
        QVERIFY(!timerDuring);
        QCOMPARE(form.Grid->rowCount(), 37);
        SETTLED(form, "Zgrzewarka podłączona", Green);
    }
};

QTEST_MAIN(TestConnectionStatus)
#include "tst_connectionstatus.moc"
