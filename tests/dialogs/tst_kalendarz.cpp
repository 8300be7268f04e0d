/*
 * Qt Test checks for the TFormCalendar date-range dialog, driving its widgets directly from each
 * private slot. Each test builds its own dialog, changes the start or end calendar through the
 * month and year combos, and reads the result back through startDateText and endDateText.
 * ScriptedPrompts records the warnings the dialog raises, so a test can count them and read their
 * text and kind. MainWindowBench supplies the main form whose UiLanguage decides, at FormShow,
 * whether captions and messages are Polish (0) or English (1). Tag is checked after modal exec
 * runs, to see how the dialog was closed.
 */
#include "MainWindowBench.h"
#include "ScriptedPrompts.h"
#include "app/Mainform.h"
#include "dialogs/Kalendarz.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestKalendarz : public QObject {
    Q_OBJECT
private slots:
    // A fresh dialog starts both dates at today, shows the month as a number although the items
    // are month names, and starts with Tag 0.
    void startsAtTodayWithMonthNumbers()
    {
        TFormCalendar dialog;
        const QDate today = QDate::currentDate();
        QCOMPARE(dialog.startDateText(), TFormCalendar::dateText(today));
        QCOMPARE(dialog.endDateText(), TFormCalendar::dateText(today));
        QCOMPARE(dialog.CBMonthStart->currentText(), QString::number(today.month()));
        QCOMPARE(dialog.CBYearEnd->currentText(), QString::number(today.year()));
        QCOMPARE(dialog.CBMonthStart->count(), 12);
        QCOMPARE(dialog.CBMonthStart->itemText(0), QStringLiteral("Styczeń "));
        QCOMPARE(dialog.CBMonthEnd->itemText(3), QStringLiteral("Kwiecień"));
        // The year list runs from 2010 to 2019, yet the shown year is today's year as text.
        QCOMPARE(dialog.CBYearStart->itemText(0), QStringLiteral("2010"));
        QCOMPARE(dialog.CBYearStart->itemText(dialog.CBYearStart->count() - 1),
                 QStringLiteral("2019"));
        QCOMPARE(dialog.Tag, 0);
    }

    void dateText()
    {
        // The day and month are zero-padded, so 7 March 2019 gives "07-03-2019".
        QCOMPARE(TFormCalendar::dateText(QDate(2019, 3, 7)), QStringLiteral("07-03-2019"));
        QCOMPARE(TFormCalendar::dateText(QDate(2020, 12, 31)), QStringLiteral("31-12-2020"));
    }

    void monthAndYearMoveTheCalendar()
    {
        ScriptedPrompts *prompts = nullptr;
        // Every warning the dialog raises lands in prompts->asked, so the test can check that none
        // was raised.
        auto guard = ScriptedPrompts::install(prompts);
        TFormCalendar dialog;
        dialog.CCalendar1->setSelectedDate(QDate(2019, 1, 15));
        QCOMPARE(dialog.startDateText(), QStringLiteral("15-01-2019"));
        dialog.CBMonthStart->setCurrentIndex(2);
        // Index 2 is March, so after the change handler runs, day 15 and year 2019 stay and the
        // date becomes 15-03-2019.
        dialog.CBMonthStartChange();
        QCOMPARE(dialog.startDateText(), QStringLiteral("15-03-2019"));
        dialog.CBYearStart->setEditText(QStringLiteral("2023"));
        dialog.CBYearStartChange();
        QCOMPARE(dialog.startDateText(), QStringLiteral("15-03-2023"));
        // The end group is independent.
        dialog.CCalendar2->setSelectedDate(QDate(2019, 6, 1));
        // Index 1 is 2011 because the list starts at 2010, so only the end date moves, to
        // 01-06-2011.
        dialog.CBYearEnd->setCurrentIndex(1);
        dialog.CBYearEndChange();
        QCOMPARE(dialog.endDateText(), QStringLiteral("01-06-2011"));
        QVERIFY(prompts->asked.isEmpty());
    }

    // Row one picks February (index 1) for 31 January, a day February lacks; the other rows give
    // year text that is not a usable year.
    void refusedDateKeepsTheCalendar_data()
    {
        QTest::addColumn<bool>("month");
        QTest::addColumn<QString>("value");
        QTest::newRow("31 January to February") << true << "1";
        QTest::newRow("year not a number") << false << "20x9";
        QTest::newRow("empty year") << false << "";
        QTest::newRow("year 0") << false << "0";
    }
    void refusedDateKeepsTheCalendar()
    {
        QFETCH(bool, month);
        QFETCH(QString, value);
        ScriptedPrompts *prompts = nullptr;
        auto guard = ScriptedPrompts::install(prompts);
        TFormCalendar dialog;
        dialog.CCalendar1->setSelectedDate(QDate(2019, 1, 31));
        if (month) {
            dialog.CBMonthStart->setCurrentIndex(value.toInt());
            dialog.CBMonthStartChange();
        } else {
            dialog.CBYearStart->setEditText(value);
            dialog.CBYearStartChange();
        }
        // A refused change leaves the calendar on 31-01-2019 and raises exactly one Polish
        // warning.
        QCOMPARE(dialog.startDateText(), QStringLiteral("31-01-2019"));
        QCOMPARE(prompts->asked.size(), 1);
        QCOMPARE(prompts->asked[0].text, QStringLiteral("Niepoprawna data!"));
        QCOMPARE(prompts->asked[0].kind, Prompt::Kind::Warning);
    }

    void captionsAndMessageInEnglish()
    {
        MainWindowBench bench;
        ScriptedPrompts *prompts = bench.asked;
        TMForm &form = *bench.window;
        // FormShow reads this language setting, so it must be set before the call.
        form.UiLanguage = 1;
        TFormCalendar dialog;
        dialog.FormShow();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Data filtering by time period"));
        QCOMPARE(dialog.GBStartDate->title(), QStringLiteral("Form date (dd-mm-yyyy)"));
        QCOMPARE(dialog.LYearEnd->text(), QStringLiteral("Year:"));
        QCOMPARE(dialog.SBAnuluj->text(), QStringLiteral("Cancel"));
        dialog.CBYearStart->setEditText(QStringLiteral("x"));
        dialog.CBYearStartChange();
        // The warning for a bad year follows the language too.
        QCOMPARE(prompts->asked.value(0).text, QStringLiteral("Invalid date!"));
        form.UiLanguage = 0;
        // Setting the language back and calling FormShow again puts the captions back into Polish.
        dialog.FormShow();
        QCOMPARE(dialog.GBEndDate->title(), QStringLiteral("Data końcowa (dd-mm-rrrr)"));
        QCOMPARE(dialog.SBAkceptuj->text(), QStringLiteral("Akceptuj"));
    }

    void showingAgainShowsMonthNumbersAndKeepsDates()
    {
        TFormCalendar dialog;
        dialog.CCalendar2->setSelectedDate(QDate(2018, 11, 3));
        // Index 10 shows the name "Listopad" until FormShow replaces it with the number 11, while
        // the selected date stays the same.
        dialog.CBMonthEnd->setCurrentIndex(10);
        QCOMPARE(dialog.CBMonthEnd->currentText(), QStringLiteral("Listopad"));
        dialog.FormShow();
        QCOMPARE(dialog.CBMonthEnd->currentText(), QStringLiteral("11"));
        QCOMPARE(dialog.CBYearEnd->currentText(), QStringLiteral("2018"));
        QCOMPARE(dialog.endDateText(), QStringLiteral("03-11-2018"));
    }

    void tagFromButtonsAndClose()
    {
        TFormCalendar dialog;
        // A zero-delay timer fires inside exec's own event loop, so the click reaches the dialog
        // while it is modal.
        QTimer::singleShot(0, dialog.SBAkceptuj, &QPushButton::click);
        dialog.exec();
        QCOMPARE(dialog.Tag, 1);
        // Closing the window after an accepted use counts as cancel.
        QTimer::singleShot(0, &dialog, &QWidget::close);
        dialog.exec();
        QCOMPARE(dialog.Tag, 0);
        QTimer::singleShot(0, dialog.SBAkceptuj, &QPushButton::click);
        dialog.exec();
        QTimer::singleShot(0, dialog.SBAnuluj, &QPushButton::click);
        dialog.exec();
        QCOMPARE(dialog.Tag, 0);
        // Escape sent to the dialog must also leave Tag at 0.
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        dialog.exec();
        QCOMPARE(dialog.Tag, 0);
    }

    // Enter in a year box takes the typed year; only "Akceptuj" accepts.
    void enterInTheYearBoxTakesTheYearOnly()
    {
        TFormCalendar dialog;
        dialog.CCalendar1->setSelectedDate(QDate(2019, 5, 15));
        bool stillOpen = false;
        // This runs inside exec: Return in the year edit must not close the dialog, and Anuluj
        // then ends the loop.
        QTimer::singleShot(0, &dialog, [&] {
            QLineEdit *year = dialog.CBYearStart->lineEdit();
            year->setFocus();
            year->selectAll();
            QTest::keyClicks(year, QStringLiteral("2021"));
            QTest::keyClick(year, Qt::Key_Return);
            stillOpen = dialog.isVisible();
            dialog.SBAnuluj->click();
        });
        dialog.exec();
        QVERIFY(stillOpen);
        QCOMPARE(dialog.Tag, 0);
        // The typed year was applied to the start date even though the dialog was cancelled.
        QCOMPARE(dialog.startDateText(), QStringLiteral("15-05-2021"));
    }
};

// QTEST_MAIN builds main, which runs the private slots in order; the moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestKalendarz)
#include "tst_kalendarz.moc"
