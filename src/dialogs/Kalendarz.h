#pragma once
// The date-range dialog of the weld table's date filter. It keeps its dates
// from one use to the next; the caller reads Tag (1 accepted) and the two date
// texts (dd-mm-yyyy) after it closes.

#include "platform/WindowPointer.h"

#include <QDialog>

class QCalendarWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class TFormCalendar : public QDialog {
    Q_OBJECT
public:
    explicit TFormCalendar(QWidget *parent = nullptr);
    ~TFormCalendar() override;

    // The result: 1 accepted, 0 cancelled (also when the window is closed).
    int Tag = 0;

    // The date label texts, "dd-mm-yyyy".
    QString startDateText() const;
    QString endDateText() const;

    // "07-03-2019" for 7 March 2019.
    static QString dateText(const QDate &date);

    // Month names of the month lists (the same in both languages).
    static const QStringList &monthNames();

    QGroupBox *GBStartDate, *GBEndDate;
    QComboBox *CBMonthStart, *CBYearStart, *CBMonthEnd, *CBYearEnd;
    QLabel *LMonthStart, *LYearStart, *LMonthEnd, *LYearEnd;
    QLabel *LDateStart, *LDateEnd;
    QCalendarWidget *CCalendar1, *CCalendar2;
    QPushButton *SBAkceptuj, *SBAnuluj;

    void FormShow();
    void SBAkceptujClick();
    void SBAnulujClick();
    void CBMonthStartChange() { monthChosen(CBMonthStart, CCalendar1); }
    void CBYearStartChange() { yearTyped(CBYearStart, CCalendar1); }
    void CBMonthEndChange() { monthChosen(CBMonthEnd, CCalendar2); }
    void CBYearEndChange() { yearTyped(CBYearEnd, CCalendar2); }
    void CCalendar1Change();
    void CCalendar2Change();

    void reject() override; // the window's close button and Escape cancel

protected:
    void showEvent(QShowEvent *event) override;

private:
    void monthChosen(QComboBox *combo, QCalendarWidget *calendar);
    void yearTyped(QComboBox *combo, QCalendarWidget *calendar);
    // Moves the calendar to a date, or shows "Niepoprawna data!" and keeps its date.
    void setCalendarDate(QCalendarWidget *calendar, int year, int month);
};

// The dialog, created with the other windows at start-up.
extern WindowPointer<TFormCalendar> FormCalendar;
