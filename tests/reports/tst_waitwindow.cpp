#include "reports/WaitInfoWindow.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

class TestWaitWindow : public QObject {
    Q_OBJECT
private slots:
    // Ten frames in a row run through frames 0 to 7 and then 0 and 1 again,
    // each shown in ImageLoading.
    void framesRunRound()
    {
        TFormLoading form;
        form.LoadingFrameIndex = 0;
        QList<int> shown;
        for (int i = 0; i < 10; ++i) {
            shown << form.LoadingFrameIndex;
            form.ShowNextFrame();
            QCOMPARE(form.ImageLoading->pixmap().cacheKey(),
                     form.Loading[static_cast<size_t>(shown.last())].cacheKey());
        }
        QCOMPARE(shown, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}));
        QCOMPARE(form.LoadingFrameIndex, 2);
    }

    // Showing animates on the GUI thread; closing stops the animation, and the
    // next showing goes on from the frame reached.
    void showAnimateClose()
    {
        TFormLoading form;
        QCOMPARE(FormLoading, &form);
        form.LoadingFrameIndex = 0;
        form.ShowText(QStringLiteral("Otwieranie pliku."));
        QVERIFY(form.isVisible());
        QCOMPARE(form.PanelMessage->text(), QStringLiteral("Otwieranie pliku."));
        QCOMPARE(form.STWait->text(), QStringLiteral("Czekaj..."));
        QVERIFY(form.animationRunning());
        QTRY_VERIFY_WITH_TIMEOUT(form.LoadingFrameIndex >= 2, 3000);

        form.close();
        QVERIFY(!form.isVisible());
        QVERIFY(!form.animationRunning());
        const int reached = form.LoadingFrameIndex;
        QTest::qWait(3 * TFormLoading::FrameIntervalMs);
        QCOMPARE(form.LoadingFrameIndex, reached);

        form.ShowText(QStringLiteral("Opening file..."));
        QVERIFY(form.animationRunning());
        QTRY_VERIFY_WITH_TIMEOUT(form.LoadingFrameIndex != reached, 3000);
        form.hide();
        QVERIFY(!form.animationRunning());
    }

    // A second showing while the first still animates restarts the one
    // animation; closing once leaves none running.
    void atMostOneAnimation()
    {
        TFormLoading form;
        form.ShowText(QStringLiteral("a"));
        form.ShowText(QStringLiteral("b"));
        QCOMPARE(form.PanelMessage->text(), QStringLiteral("b"));
        int running = 0;
        for (const QTimer *t : form.findChildren<QTimer *>())
            running += t->isActive() ? 1 : 0;
        QCOMPARE(running, 1);
        form.close();
        for (const QTimer *t : form.findChildren<QTimer *>())
            QVERIFY(!t->isActive());
    }

    void createdOnFirstUse()
    {
        QVERIFY(!FormLoading);
        TFormLoading &form = formLoading();
        QCOMPARE(&formLoading(), &form);
        delete &form;
        QVERIFY(!FormLoading);
    }
};

QTEST_MAIN(TestWaitWindow)
#include "tst_waitwindow.moc"
