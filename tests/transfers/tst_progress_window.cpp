// The progress window: its opened text, the cancel request and the red
// no-reply display (run on a clock of the test's own).

#include "app/Mainform.h"
#include "platform/Clock.h"
#include "transfers/PobieranieDanych.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {

// Records what the window looked like while the program waited.
struct Seen {
    int ms = 0;
    // Window state at the moment of the wait; all false and empty when no window is attached.
    bool visible = false;
    bool red = false;
    QString text;
};

// Clock source that does not sleep: it notes how the global progress window looked and moves its
// own time forward by the wait.
class WatchingClock : public Clock::Source {
public:
    explicit WatchingClock(QList<Seen> *seen) : seen_(seen) {}
    quint64 ticks() override { return now_; }
    void block(int ms, const Clock::LinkWaiter *) override
    {
        TFPobieranieDanych *w = FPobieranieDanych;
        seen_->append(
            {ms, w && w->isVisible(), w && w->IsRed(), w ? w->Panel1->text() : QString()});
        // Negative waits add nothing, so time never runs backwards.
        now_ += quint64(qMax(ms, 0));
    }

private:
    QList<Seen> *seen_;
    quint64 now_ = 1;
};

} // namespace

class TestProgressWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void showingStartsWithoutCancelRequest_data();
    void showingStartsWithoutCancelRequest();
    void closingHidesTheProgressBar();
    void noReplyDisplay_data();
    void noReplyDisplay();

private:
    TMForm *main_ = nullptr;
    TFPobieranieDanych *window_ = nullptr;
};

void TestProgressWindow::initTestCase()
{
    main_ = new TMForm;
    window_ = new TFPobieranieDanych;
    // Attaching must point the global FPobieranieDanych at this window, which the watching clock
    // reads.
    main_->AttachProgressWindow(*window_);
    QCOMPARE(FPobieranieDanych, window_);
}

void TestProgressWindow::cleanupTestCase()
{
    delete window_;
    delete main_;
    // Once both are deleted, the global must be cleared, so nothing later reaches a deleted
    // window.
    QVERIFY(!FPobieranieDanych);
}

void TestProgressWindow::showingStartsWithoutCancelRequest_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("opened");
    QTest::newRow("Polish") << 0 << QStringLiteral("Pobieranie danych...");
    QTest::newRow("English") << 1 << QStringLiteral("Loading data...");
}

void TestProgressWindow::showingStartsWithoutCancelRequest()
{
    QFETCH(int, language);
    QFETCH(QString, opened);
    // 0 selects Polish and 1 English for the opened text, while the button keeps its Polish
    // caption in both.
    main_->UiLanguage = language;
    window_->show();
    QCOMPARE(window_->windowTitle(), QStringLiteral("Solvarenko"));
    QCOMPARE(window_->Panel1->text(), opened);
    QCOMPARE(window_->Button->text(), QStringLiteral("Anuluj"));
    QVERIFY(!window_->Button->accessibleName().isEmpty());
    QVERIFY(!window_->IsRed());
    QCOMPARE(window_->CancelRequest(), 0);

    // The transfer sets its own text; the user presses "Anuluj".
    window_->Panel1->setText(QStringLiteral("Pomijanie błędnych danych..."));
    QTest::mouseClick(window_->Button, Qt::LeftButton);
    // One click counts one cancel request and leaves the window open.
    QCOMPARE(window_->CancelRequest(), 1);
    QVERIFY(window_->CancelRequested());
    QVERIFY(window_->isVisible()); // the transfer closes it when it stops

    window_->close();
    window_->show();
    // Reopening clears the request count and restores the opened text over the one the transfer
    // set.
    QCOMPARE(window_->CancelRequest(), 0);
    QCOMPARE(window_->Panel1->text(), opened);
    window_->close();
}

void TestProgressWindow::closingHidesTheProgressBar()
{
    // The main form is shown first so its progress bar can report itself visible.
    main_->show();
    main_->ProgressBar->show();
    window_->show();
    QVERIFY(main_->ProgressBar->isVisible());
    window_->close();
    QVERIFY(!window_->isVisible());
    QVERIFY(!main_->ProgressBar->isVisible());
    main_->hide();
}

void TestProgressWindow::noReplyDisplay_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<QString>("text");
    QTest::newRow("Polish, shown") << 0 << true << QStringLiteral("Zgrzewarka nie odpowiada!");
    QTest::newRow("English, hidden") << 1 << false << QStringLiteral("Welder is not responding!");
}

void TestProgressWindow::noReplyDisplay()
{
    QFETCH(int, language);
    QFETCH(bool, shownBefore);
    QFETCH(QString, text);
    main_->UiLanguage = language;
    // In the hidden row, the no-reply display must show the window itself.
    if (shownBefore)
        window_->show();
    QList<Seen> seen;
    // install returns the source it replaces; putting that source back keeps the watching clock
    // out of later tests.
    auto previous = Clock::install(std::make_unique<WatchingClock>(&seen));
    SignalWelderNotResponding();
    Clock::install(std::move(previous));

    // One wait of 2000 ms, with the window shown, red and saying so.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().ms, TFPobieranieDanych::NoReplyDisplayMs);
    QVERIFY(seen.first().visible);
    QVERIFY(seen.first().red);
    QCOMPARE(seen.first().text, text);
    // Then yellow again, still open: the caller closes it.
    QVERIFY(!window_->IsRed());
    QVERIFY(window_->isVisible());
    // Reopening shows that neither the red state nor the cancel count carries over.
    window_->close();
    window_->show();
    QVERIFY(!window_->IsRed());
    QCOMPARE(window_->CancelRequest(), 0);
    window_->close();
}

// The widgets need an application object, hence the full main.
QTEST_MAIN(TestProgressWindow)
#include "tst_progress_window.moc"
