/*
 * Drives the start-of-download dialog through a modal run. A zero-delay timer acts as the user
 * once execute is running. Afterwards the test checks the returned tag, the dialog's Tag, the
 * title and whether the flag passed by reference changed.
 */
#include "transfers/WybierzDaneDoPobrania.h"

#include <QCheckBox>
#include <QCommandLinkButton>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestStartDialog : public QObject {
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<bool>("wantedBefore");
        QTest::addColumn<QString>("action"); // what the user does while the dialog is open
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("wantedAfter");
        QTest::newRow("start, tick added") << false << "tick+start" << 1 << true;
        QTest::newRow("start, tick removed") << true << "tick+start" << 1 << false;
        QTest::newRow("start as shown") << true << "start" << 1 << true;
        QTest::newRow("cancel keeps the setting") << false << "tick+cancel" << 2 << false;
        QTest::newRow("escape") << true << "escape" << 2 << true;
    }
    void answers()
    {
        QFETCH(bool, wantedBefore);
        QFETCH(QString, action);
        QFETCH(int, tag);
        QFETCH(bool, wantedAfter);
        bool wanted = wantedBefore;
        TFormStartPobierania &dialog = startDialog();
        bool shownAsWanted = false;
        // The timer fires inside the event loop that execute starts, so it can click on the user's
        // behalf; without it, execute would not return.
        QTimer::singleShot(0, &dialog, [&] {
            // Read before any click, this checks that the box opens showing the flag execute was
            // given.
            shownAsWanted = dialog.CBPobierzPomiary->isChecked() == wantedBefore;
            QVERIFY(dialog.height() >= 165);
            if (action.startsWith("tick"))
                dialog.CBPobierzPomiary->click();
            if (action.endsWith("start"))
                dialog.Button1->click();
            else if (action.endsWith("cancel"))
                dialog.BitBtn1->click();
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        // The rows expect tag 1 for start and 2 for cancel or Escape, with wanted rewritten from
        // the box only on start.
        QCOMPARE(dialog.execute(wanted), tag);
        QVERIFY(shownAsWanted);
        QCOMPARE(dialog.Tag, tag);
        QCOMPARE(wanted, wantedAfter);
        QCOMPARE(dialog.windowTitle(), QString("Wybierz zakres danych do pobrania"));
    }
};

QTEST_MAIN(TestStartDialog)
#include "tst_startdialog.moc"
