/*
 * A modal two-date dialog with a start group and an end group. Each group has a month list, a year
 * box, a bold date label and a calendar. The calendars hold the dates; the month and year boxes
 * move them, and each label follows its calendar as dd-mm-yyyy text, which callers read with Tag
 * after closing. FormShow runs at construction and on every show the program itself causes; it
 * re-applies the texts and syncs the boxes and labels with the calendars. The selection stays
 * between uses.
 */
#include "dialogs/Kalendarz.h"

#include "platform/Prompts.h"
#include "texts/ControlTexts.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

WindowPointer<TFormCalendar> FormCalendar;

namespace {

const TextPair TxtInvalidDate = {u"Niepoprawna data!", u"Invalid date!"};

} // namespace

const QStringList &TFormCalendar::monthNames()
{
    // The list is built once, on the first call, and shared by every month list; position 0 is
    // January, which monthChosen relies on.
    static const QStringList names = {
        QStringLiteral("Styczeń "),    QStringLiteral("Luty "),    QStringLiteral("Marzec "),
        QStringLiteral("Kwiecień"),    QStringLiteral("Maj"),      QStringLiteral("Czerwiec"),
        QStringLiteral("Lipec"),       QStringLiteral("Sierpień"), QStringLiteral("Wrzesień"),
        QStringLiteral("Październik"), QStringLiteral("Listopad"), QStringLiteral("Grudzień")};
    return names;
}

TFormCalendar::TFormCalendar(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCalendar"));
    setModal(true);
    QStringList years;
    // The year lists offer 2010 to 2019; the year box is editable, so other years can be typed.
    for (int y = 2010; y <= 2019; ++y)
        years << QString::number(y);

    // Builds one group. The member pointers are passed by reference, so the same code fills both
    // the start members and the end members.
    auto makeGroup = [&](const char *group, const char *monthLabel, const char *yearLabel,
                         const char *monthCombo, const char *yearCombo, const char *dateLabel,
                         const char *calendar, QGroupBox *&box, QLabel *&lMonth, QLabel *&lYear,
                         QComboBox *&cMonth, QComboBox *&cYear, QLabel *&lDate,
                         QCalendarWidget *&cal) {
        box = new QGroupBox(this);
        box->setObjectName(QLatin1String(group));
        auto *grid = new QGridLayout(box);
        lMonth = new QLabel(box);
        lMonth->setObjectName(QLatin1String(monthLabel));
        cMonth = new QComboBox(box);
        cMonth->setObjectName(QLatin1String(monthCombo));
        // The month box is editable but its line edit is read-only and inserts nothing. FormShow
        // can write a month number there, while the user can only pick from the list.
        cMonth->setEditable(true);
        cMonth->setInsertPolicy(QComboBox::NoInsert);
        cMonth->lineEdit()->setReadOnly(true);
        cMonth->addItems(monthNames());
        lMonth->setBuddy(cMonth);
        lYear = new QLabel(box);
        lYear->setObjectName(QLatin1String(yearLabel));
        cYear = new QComboBox(box);
        cYear->setObjectName(QLatin1String(yearCombo));
        cYear->setEditable(true);
        cYear->setInsertPolicy(QComboBox::NoInsert);
        cYear->addItems(years);
        lYear->setBuddy(cYear);
        lDate = new QLabel(box);
        lDate->setObjectName(QLatin1String(dateLabel));
        QFont bold = lDate->font();
        bold.setBold(true);
        lDate->setFont(bold);
        cal = new QCalendarWidget(box);
        cal->setObjectName(QLatin1String(calendar));
        grid->addWidget(lMonth, 0, 0);
        grid->addWidget(cMonth, 0, 1);
        grid->addWidget(lYear, 0, 2);
        grid->addWidget(cYear, 0, 3);
        grid->addWidget(lDate, 1, 0, 1, 4);
        grid->addWidget(cal, 2, 0, 1, 4);
    };
    makeGroup("GBStartDate", "LMonthStart", "LYearStart", "CBMonthStart", "CBYearStart",
              "LDateStart", "CCalendar1", GBStartDate, LMonthStart, LYearStart, CBMonthStart,
              CBYearStart, LDateStart, CCalendar1);
    makeGroup("GBEndDate", "LMonthEnd", "LYearEnd", "CBMonthEnd", "CBYearEnd", "LDateEnd",
              "CCalendar2", GBEndDate, LMonthEnd, LYearEnd, CBMonthEnd, CBYearEnd, LDateEnd,
              CCalendar2);

    SBAkceptuj = new QPushButton(this);
    SBAkceptuj->setObjectName(QStringLiteral("SBAkceptuj"));
    SBAnuluj = new QPushButton(this);
    SBAnuluj->setObjectName(QStringLiteral("SBAnuluj"));
    // Enter in a year box takes the typed year only; the dialog is accepted
    // by its button alone.
    for (QPushButton *b : {SBAkceptuj, SBAnuluj}) {
        b->setDefault(false);
        b->setAutoDefault(false);
    }

    auto *groups = new QHBoxLayout;
    groups->addWidget(GBStartDate);
    groups->addWidget(GBEndDate);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SBAkceptuj);
    buttons->addWidget(SBAnuluj);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    connect(SBAkceptuj, &QPushButton::clicked, this, &TFormCalendar::SBAkceptujClick);
    connect(SBAnuluj, &QPushButton::clicked, this, &TFormCalendar::SBAnulujClick);
    connect(CBMonthStart, &QComboBox::activated, this, &TFormCalendar::CBMonthStartChange);
    connect(CBMonthEnd, &QComboBox::activated, this, &TFormCalendar::CBMonthEndChange);
    // A year is taken when chosen from the list or when a typed year is confirmed.
    connect(CBYearStart, &QComboBox::activated, this, &TFormCalendar::CBYearStartChange);
    connect(CBYearEnd, &QComboBox::activated, this, &TFormCalendar::CBYearEndChange);
    connect(CBYearStart->lineEdit(), &QLineEdit::editingFinished, this,
            &TFormCalendar::CBYearStartChange);
    connect(CBYearEnd->lineEdit(), &QLineEdit::editingFinished, this,
            &TFormCalendar::CBYearEndChange);
    connect(CCalendar1, &QCalendarWidget::selectionChanged, this, &TFormCalendar::CCalendar1Change);
    connect(CCalendar2, &QCalendarWidget::selectionChanged, this, &TFormCalendar::CCalendar2Change);

    // Both calendars start at today's date (QCalendarWidget's own default).
    FormShow();
}

TFormCalendar::~TFormCalendar()
{
    // The global never keeps a pointer to this dialog once it is destroyed; a global pointing
    // elsewhere is left alone.
    if (FormCalendar == this)
        FormCalendar = nullptr;
}

QString TFormCalendar::dateText(const QDate &date)
{
    // Day and month are padded to two digits; the year is written as is. So 25 December 2015 gives
    // "25-12-2015", and 1 May 2012 gives "01-05-2012".
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

QString TFormCalendar::startDateText() const
{
    return LDateStart->text();
}

QString TFormCalendar::endDateText() const
{
    return LDateEnd->text();
}

void TFormCalendar::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, e.g. a restore after minimising, and
    // keep the state as it is. Shows caused by show() or exec() resync it.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFormCalendar::FormShow()
{
    ApplyControlTexts(this, CalendarTexts, currentUiLanguage());
    // Accessible names are taken from the label texts just applied, so they follow the language.
    // Both month boxes share the start label's text, and so do both year boxes.
    for (QComboBox *c : {CBMonthStart, CBMonthEnd})
        c->setAccessibleName(LMonthStart->text());
    for (QComboBox *c : {CBYearStart, CBYearEnd})
        c->setAccessibleName(LYearStart->text());
    CCalendar1->setAccessibleName(GBStartDate->title());
    CCalendar2->setAccessibleName(GBEndDate->title());

    const QDate start = CCalendar1->selectedDate();
    const QDate end = CCalendar2->selectedDate();
    // The boxes get the number as text, e.g. "3" for March, not the month name from the list.
    CBMonthStart->setEditText(QString::number(start.month()));
    CBYearStart->setEditText(QString::number(start.year()));
    CBMonthEnd->setEditText(QString::number(end.month()));
    CBYearEnd->setEditText(QString::number(end.year()));
    CCalendar1Change();
    CCalendar2Change();
}

void TFormCalendar::SBAkceptujClick()
{
    // Tag is set before closing, so it is already 1 when exec() returns.
    Tag = 1;
    QDialog::accept();
}

void TFormCalendar::SBAnulujClick()
{
    // This calls QDialog::reject directly, past this class's override, so Tag is set here.
    Tag = 0;
    QDialog::reject();
}

void TFormCalendar::reject()
{
    // Walking away from the dialog never applies its dates.
    Tag = 0;
    QDialog::reject();
}

void TFormCalendar::CCalendar1Change()
{
    LDateStart->setText(dateText(CCalendar1->selectedDate()));
}

void TFormCalendar::CCalendar2Change()
{
    LDateEnd->setText(dateText(CCalendar2->selectedDate()));
}

void TFormCalendar::setCalendarDate(QCalendarWidget *calendar, int year, int month)
{
    // The selected day is kept. With 31 January 2015 selected, choosing February builds
    // QDate(2015, 2, 31), which is invalid, so the warning shows and the calendar stays on 31
    // January.
    const QDate date(year, month, calendar->selectedDate().day());
    if (!date.isValid() || date < calendar->minimumDate() || date > calendar->maximumDate()) {
        showWarning(this, uiText(TxtInvalidDate));
        return;
    }
    calendar->setSelectedDate(date);
}

void TFormCalendar::monthChosen(QComboBox *combo, QCalendarWidget *calendar)
{
    const int index = combo->currentIndex();
    // An index of -1 means nothing is chosen, so nothing changes.
    if (index < 0)
        return;
    setCalendarDate(calendar, calendar->selectedDate().year(), index + 1);
}

void TFormCalendar::yearTyped(QComboBox *combo, QCalendarWidget *calendar)
{
    bool ok = false;
    // Text that is not a whole number, e.g. "20a5", gives the warning.
    const int year = combo->currentText().trimmed().toInt(&ok);
    if (!ok) {
        showWarning(this, uiText(TxtInvalidDate));
        return;
    }
    // An unchanged year is ignored, so when both connected signals fire for one confirmation, the
    // second does nothing.
    if (year == calendar->selectedDate().year())
        return;
    setCalendarDate(calendar, year, calendar->selectedDate().month());
}
