// The text-report stream through the program's own serial port, with the
// simulated welder on a pseudo-terminal: the receiver runs when the port has
// bytes (no timer looks at the link), the report arrives whole, and a quiet
// link wakes nobody.

#include "WelderBench.h"
#include "link/LinkInputWatch.h"
#include "weldersim/WeldData.h"

#include <QTextEdit>
#include <QtTest>

using namespace welderbench;
using weldersim::SimulatorOptions;

class TestStreamReceiverPty : public QObject {
    Q_OBJECT

private slots:
    // The report streams in over many wake-ups of the port, lines cut at any
    // byte; the text view ends with every line once, in order.
    void reportArrivesWhole_data()
    {
        QTest::addColumn<bool>("simplified");
        QTest::addColumn<bool>("split");
        QTest::newRow("full") << false << false;
        QTest::newRow("simplified, sent in pieces") << true << true;
    }
    void reportArrivesWhole()
    {
        QFETCH(bool, simplified);
        QFETCH(bool, split);
        SimulatorOptions o;
        o.welds = 40;
        o.splitReplies = split;
        o.splitPauseMs = 20;
        Bench bench;
        QVERIFY(bench.startWelder(o));
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        QVERIFY(form.USART->isActive());
        QCOMPARE(form.USART->watchedSerialDescriptor(), WelderPort.Descriptor());

        int wakeUps = 0;
        connect(form.USART, &LinkInputWatch::inputWaiting, this, [&wakeUps] { ++wakeUps; });
        simplified ? form.SBPobierzRapUproszczonyClick() : form.SBPobierzRapPelnyClick();
        const auto welds = bench.sim->welds();
        const QStringList expected =
            decoded(simplified ? weldersim::SimplifiedReport(welds) : weldersim::FullReport(welds));
        QTRY_COMPARE_WITH_TIMEOUT(textViewLines(form.Pulpit), expected, 20000);
        QTRY_VERIFY(!form.TextStreamActive);
        QVERIFY(wakeUps > 1);
        QVERIFY(bench.prompts->asked.isEmpty());

        // Once the stream has ended, a quiet link costs no wake-up.
        QTest::qWait(200);
        const int before = wakeUps;
        QTest::qWait(500);
        QCOMPARE(wakeUps, before);
    }

    // A report that stops in the middle of a line is closed off without any
    // further byte coming: the receiver looks once more when it counts as stopped.
    void stoppedReportIsClosedWithoutNewBytes()
    {
        SimulatorOptions o;
        o.welds = 3;
        QByteArray whole;
        for (const QByteArray &line :
             weldersim::SimplifiedReport(weldersim::GenerateWelds(3, o.seed)))
            whole += line + "\r\n";
        o.cutReportAfter = int(whole.indexOf("\r\n") + 2 + 10);
        Bench bench;
        QVERIFY(bench.startWelder(o));
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        form.SBPobierzRapUproszczonyClick();
        const QStringList first =
            decoded(weldersim::SimplifiedReport(bench.sim->welds()).mid(0, 2));
        QTRY_COMPARE_WITH_TIMEOUT(
            textViewLines(form.Pulpit),
            (QStringList{first[0], first[1].left(10), "--- The report stopped before its end ---"}),
            TMForm::StreamStoppedMs + 5000);
    }

    // Without a welder the receiver, once it has looked, sleeps: no look
    // comes again and again while nothing arrives.
    void noWelderNoWakeUps()
    {
        Bench bench;
        TMForm &form = *bench.form;
        QVERIFY(!form.WelderConnected);
        int wakeUps = 0;
        connect(form.USART, &LinkInputWatch::inputWaiting, this, [&wakeUps] { ++wakeUps; });
        form.USART->stop();
        form.USART->start();
        QTest::qWait(700);
        QVERIFY2(wakeUps <= 1, qPrintable(QString::number(wakeUps)));
    }

    // The watch follows the port: a closed port is watched no more, a port
    // opened again is; while the receiver is off, bytes wait for it.
    void watchFollowsThePort()
    {
        SimulatorOptions o;
        o.welds = 2;
        Bench bench;
        QVERIFY(bench.startWelder(o));
        QVERIFY(bench.connectDirectly());
        TMForm &form = *bench.form;
        WelderPort.Close();
        QCOMPARE(form.USART->watchedSerialDescriptor(), -1);
        QVERIFY(bench.connectDirectly());
        QCOMPARE(form.USART->watchedSerialDescriptor(), WelderPort.Descriptor());

        form.USART->stop();
        form.SBPobierzRapUproszczonyClick();
        QTest::qWait(300);
        QVERIFY(form.Pulpit->document()->isEmpty());
        form.USART->start();
        QTRY_COMPARE_WITH_TIMEOUT(textViewLines(form.Pulpit),
                                  decoded(weldersim::SimplifiedReport(bench.sim->welds())), 10000);
    }
};

QTEST_MAIN(TestStreamReceiverPty)
#include "tst_streamreceiver_pty.moc"
