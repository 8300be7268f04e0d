/*
 * Turns the settings page's buttons into exchanges with the welder. Each sending handler returns
 * at once while the panel context is busy and checks its edits; only then does it run one
 * ServiceSettingsExchange call through RunSetting. ValueFits reports a value that can't be read
 * and puts the cursor in the first edit of its group. A timer copies the PC clock into the six
 * clock edits, and runs only while CheckBox1 is ticked and the window is shown; panelOpened and
 * panelClosed start and stop it. The scanner test skips RunSetting and sends a plain line through
 * ServiceChecksExchange, stopping the monitor.
 */
#include "service/ServiceSettingsPage.h"

#include "platform/Prompts.h"
#include "service/PanelLink.h"
#include "service/ServiceChecksExchange.h"
#include "service/ServiceSettingsExchange.h"

#include "ui_ServiceSettingsPage.h"

#include <QTimer>

using namespace ServiceSettings;

namespace {

const QString NoModelMessage = QStringLiteral("Wybierz nazwęzgrzewarki!");
const QString ClockField = QStringLiteral("3. Data i czas");
const QString CalibrationDateField = QStringLiteral("4. Data kalibracji");
const QString SaleDateField = QStringLiteral("5. Data sprzedaży");
const QString FirstWeldField = QStringLiteral("6. Data 1 zgrzewu");
const QString PeriodField = QStringLiteral("7.Okres kalibracji");
// Period of AutoSystemClockRefresh in milliseconds; at about three ticks a second the seconds edit
// never trails the PC clock by a whole second.
constexpr int ClockRefreshMs = 300;
// Fitting barcodes for the scanner test: codes the barcode decoder reads.
const QStringList SampleFittingBarcodes{
    QStringLiteral("950000001108991503090239"), QStringLiteral("940000001908401503090236"),
    QStringLiteral("973666340505421231120321"), QStringLiteral("429590500501403009915119")};

} // namespace

ServiceSettingsPage::ServiceSettingsPage(ServicePanelContext &context, QWidget *parent)
    : ServicePanelPage(context, parent), ui_(std::make_unique<Ui::ServiceSettingsPage>())
{
    ui_->setupUi(this);
    // SpeedButton4Click sends the combo's index along with the name, so the item order here is the
    // order the index is taken from.
    ui_->CBNazwaZgrzewarki->addItems(ModelNames());
    // Index -1 leaves no model chosen, so SpeedButton4Click refuses to send until one is picked on
    // purpose.
    ui_->CBNazwaZgrzewarki->setCurrentIndex(-1);
    // Button1Click sends ComboBox3's currentText, which is the chosen sample or whatever text the
    // combo holds.
    ui_->ComboBox3->addItems(SampleFittingBarcodes);

    // The serial number goes in upper case; only the welder's characters pass.
    filterTextKeys({ui_->Edit25});
    // textEdited fires only on the user's edits and not on setText, so the upper-casing below does
    // not call itself again.
    connect(ui_->Edit25, &QLineEdit::textEdited, this, [this](const QString &text) {
        // setText moves the cursor to the end, so its position is saved here and restored after
        // the text is replaced.
        const int cursor = ui_->Edit25->cursorPosition();
        ui_->Edit25->setText(text.toUpper());
        ui_->Edit25->setCursorPosition(cursor);
    });

    AutoSystemClockRefresh = new QTimer(this);
    AutoSystemClockRefresh->setObjectName(QStringLiteral("AutoSystemClockRefresh"));
    AutoSystemClockRefresh->setInterval(ClockRefreshMs);
    connect(AutoSystemClockRefresh, &QTimer::timeout, this,
            &ServiceSettingsPage::AutoSystemClockRefreshTimer);
    connect(ui_->CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        // Ticking the box while the window is hidden leaves the timer stopped; panelOpened starts
        // it when the panel is shown.
        if (on && window()->isVisible())
            AutoSystemClockRefresh->start();
        else
            AutoSystemClockRefresh->stop();
    });

    connect(ui_->SpeedButton4, &QPushButton::clicked, this,
            &ServiceSettingsPage::SpeedButton4Click);
    connect(ui_->Button40, &QPushButton::clicked, this, &ServiceSettingsPage::Button40Click);
    connect(ui_->Button12, &QPushButton::clicked, this, &ServiceSettingsPage::Button12Click);
    connect(ui_->Button41, &QPushButton::clicked, this, &ServiceSettingsPage::Button41Click);
    connect(ui_->Button43, &QPushButton::clicked, this, &ServiceSettingsPage::Button43Click);
    connect(ui_->Button42, &QPushButton::clicked, this, &ServiceSettingsPage::Button42Click);
    connect(ui_->BBSetTypBSC, &QPushButton::clicked, this, &ServiceSettingsPage::BBSetTypBSCClick);
    connect(ui_->BBSetTypADV, &QPushButton::clicked, this, &ServiceSettingsPage::BBSetTypADVClick);
    connect(ui_->SpeedButton56, &QPushButton::clicked, this,
            &ServiceSettingsPage::SpeedButton56Click);
    connect(ui_->SpeedButton5, &QPushButton::clicked, this,
            &ServiceSettingsPage::SpeedButton5Click);
    connect(ui_->SpeedButton7, &QPushButton::clicked, this,
            &ServiceSettingsPage::SpeedButton7Click);
    connect(ui_->SpeedButton45, &QPushButton::clicked, this,
            &ServiceSettingsPage::SpeedButton45Click);
    connect(ui_->Button1, &QPushButton::clicked, this, &ServiceSettingsPage::Button1Click);
    for (int k = 0; k < LampButtonCount; ++k) {
        // Each lamp button is found by its name in LampButtons(), and its index k is captured so
        // that SBBlueLedOnClick can look up the letter and tag it sends.
        auto *button = findChild<QPushButton *>(QLatin1String(LampButtons()[k].name));
        connect(button, &QPushButton::clicked, this, [this, k] { SBBlueLedOnClick(k); });
    }
}

ServiceSettingsPage::~ServiceSettingsPage() = default;

// Runs `work` as the panel's exchange; the no-reply display closes after it.
template <typename Work> static void RunSetting(ServicePanelContext &context, Work work)
{
    context.runExchange([&](PanelChannel &channel) {
        // The exchange object wraps the channel for this one call only.
        work(ServiceSettingsExchange(channel));
        // closeProgress runs inside the same exchange once work has returned, so the progress
        // display is closed before runExchange returns.
        context.closeProgress();
    });
}

// False, with the message naming the field and its first edit focused, when
// `value` is empty.
template <typename Value>
static bool ValueFits(QWidget *page, const std::optional<Value> &value, QLineEdit *first,
                      const QString &field)
{
    // An empty optional means the parse failed; nothing is sent then.
    if (value)
        return true;
    showInformation(page, BadValueMessage(field));
    // Selecting the whole first edit of the group lets the user type over the bad value at once.
    first->selectAll();
    first->setFocus();
    return false;
}

void ServiceSettingsPage::SpeedButton4Click()
{
    // Each sending handler starts with this check, so a click made during another exchange is
    // dropped rather than queued.
    if (context().busy())
        return;
    const int index = ui_->CBNazwaZgrzewarki->currentIndex();
    // An index of -1 is the state the constructor leaves, meaning no model has been picked yet.
    if (index < 0) {
        showInformation(this, NoModelMessage);
        return;
    }
    const QString name = ui_->CBNazwaZgrzewarki->itemText(index);
    RunSetting(context(),
               [&](ServiceSettingsExchange exchange) { exchange.SetModel(name, index); });
}

void ServiceSettingsPage::Button40Click()
{
    // A serial that fails EntriesFit against SerialLimit stops the click before anything is sent.
    if (context().busy() || !EntriesFit({ui_->Edit25}, SerialLimit))
        return;
    const QString serial = ui_->Edit25->text();
    RunSetting(context(),
               [&](ServiceSettingsExchange exchange) { exchange.SetSerialNumber(serial); });
}

void ServiceSettingsPage::Button12Click()
{
    if (context().busy())
        return;
    // The six texts are passed as day, month, year, hour, minute, second, which is the same order
    // AutoSystemClockRefreshTimer fills them in.
    const std::optional<ClockValue> clock =
        ParseClock({ui_->EditDzien->text(), ui_->EditMiesiac->text(), ui_->EditRok->text(),
                    ui_->EditGodz->text(), ui_->EditMin->text(), ui_->EditSek->text()});
    if (!ValueFits(this, clock, ui_->EditDzien, ClockField))
        return;
    RunSetting(context(), [&](ServiceSettingsExchange exchange) { exchange.SetClock(*clock); });
    // The monitor is started again after the exchange, whether or not the welder replied to the
    // clock.
    context().startMonitor();
}

void ServiceSettingsPage::Button41Click()
{
    if (context().busy())
        return;
    const std::optional<QDate> date =
        ParseDate(ui_->Edit26->text(), ui_->Edit27->text(), ui_->Edit28->text());
    if (!ValueFits(this, date, ui_->Edit26, CalibrationDateField))
        return;
    RunSetting(context(),
               [&](ServiceSettingsExchange exchange) { exchange.SetCalibrationDate(*date); });
}

void ServiceSettingsPage::Button43Click()
{
    if (context().busy())
        return;
    const std::optional<QDate> sale =
        ParseDate(ui_->Edit29->text(), ui_->Edit30->text(), ui_->Edit31->text());
    // The sale date is checked first, then the first-weld date, so one exchange carries both dates
    // or none is sent.
    if (!ValueFits(this, sale, ui_->Edit29, SaleDateField))
        return;
    const std::optional<FirstWeldDate> first =
        ParseFirstWeldDate(ui_->Edit19->text(), ui_->Edit23->text(), ui_->Edit24->text());
    if (!ValueFits(this, first, ui_->Edit19, FirstWeldField))
        return;
    RunSetting(context(), [&](ServiceSettingsExchange exchange) {
        exchange.SetSaleAndFirstWeldDates(*sale, *first);
    });
}

void ServiceSettingsPage::Button42Click()
{
    if (context().busy())
        return;
    RunSetting(context(), [](ServiceSettingsExchange exchange) { exchange.ResetWeldCounters(); });
    // The welder has fallen silent: the monitor runs again.
    context().startMonitor();
}

void ServiceSettingsPage::BBSetTypBSCClick()
{
    if (context().busy())
        return;
    RunSetting(context(), [](ServiceSettingsExchange exchange) {
        exchange.SetEdition(ServiceSettingsExchange::Edition::Bsc);
    });
}

void ServiceSettingsPage::BBSetTypADVClick()
{
    if (context().busy())
        return;
    RunSetting(context(), [](ServiceSettingsExchange exchange) {
        exchange.SetEdition(ServiceSettingsExchange::Edition::Adv);
    });
}

void ServiceSettingsPage::SpeedButton56Click()
{
    if (context().busy())
        return;
    // The period is read in months from EOkresKal alone, so that edit is the one selected when it
    // can't be read.
    const std::optional<int> months = ParsePeriod(ui_->EOkresKal->text());
    if (!ValueFits(this, months, ui_->EOkresKal, PeriodField))
        return;
    RunSetting(context(),
               [&](ServiceSettingsExchange exchange) { exchange.SetCalibrationPeriod(*months); });
}

void ServiceSettingsPage::SpeedButton5Click()
{
    // DateEditTexts gives the day, month and year texts in the Edit26, Edit27, Edit28 order that
    // Button41Click parses.
    const QStringList today = DateEditTexts(CurrentDateTime().date());
    ui_->Edit26->setText(today[0]);
    ui_->Edit27->setText(today[1]);
    ui_->Edit28->setText(today[2]);
}

void ServiceSettingsPage::SpeedButton7Click()
{
    // Same as SpeedButton5Click, but for the Edit29 to Edit31 group that Button43Click reads as
    // the sale date.
    const QStringList today = DateEditTexts(CurrentDateTime().date());
    ui_->Edit29->setText(today[0]);
    ui_->Edit30->setText(today[1]);
    ui_->Edit31->setText(today[2]);
}

void ServiceSettingsPage::SpeedButton45Click()
{
    // Only Edit19 and Edit23 are zeroed; Edit24 keeps its text, and Button43Click parses it with
    // them.
    ui_->Edit19->setText(QStringLiteral("00"));
    ui_->Edit23->setText(QStringLiteral("00"));
}

void ServiceSettingsPage::panelOpened()
{
    // With the box unticked the timer stays off; ticking it later starts the timer through the
    // toggled handler.
    if (!ui_->CheckBox1->isChecked())
        return;
    AutoSystemClockRefreshTimer(); // the clock as it is now, not as it was at the close
    AutoSystemClockRefresh->start();
}

void ServiceSettingsPage::panelClosed()
{
    AutoSystemClockRefresh->stop();
}

void ServiceSettingsPage::AutoSystemClockRefreshTimer()
{
    // Also guards the direct call made from panelOpened.
    if (!ui_->CheckBox1->isChecked())
        return;
    // The loop indexes texts by position, so ClockEditTexts has to give at least six texts in the
    // order of `edits`.
    const QStringList texts = ClockEditTexts(CurrentDateTime());
    const QList<QLineEdit *> edits{ui_->EditDzien, ui_->EditMiesiac, ui_->EditRok,
                                   ui_->EditGodz,  ui_->EditMin,     ui_->EditSek};
    for (int k = 0; k < edits.size(); ++k)
        edits[k]->setText(texts[k]);
}

void ServiceSettingsPage::SBBlueLedOnClick(int lamp)
{
    // The constructor passes only 0..LampButtonCount-1; the range check keeps any other caller
    // from reading past LampButtons().
    if (context().busy() || lamp < 0 || lamp >= LampButtonCount)
        return;
    const LampButton &button = LampButtons()[lamp];
    RunSetting(context(), [&](ServiceSettingsExchange exchange) {
        exchange.SetLamp(button.letter, button.tag);
    });
}

void ServiceSettingsPage::Button1Click()
{
    if (context().busy())
        return;
    // The text goes as it stands, digits or not, as long as it fits the line.
    const QString text = ui_->ComboBox3->currentText();
    // PlainLineProblem returns a message when the text can't go out as one line; the message is
    // shown and nothing is sent.
    if (const std::optional<QString> problem = ServiceChecksExchange::PlainLineProblem(text)) {
        showInformation(this, *problem);
        return;
    }
    // The monitor stays off afterwards until it is started again.
    context().runExchange([&](PanelChannel &channel) {
        // The monitor is stopped inside the exchange, before the test line goes out.
        context().stopMonitor();
        ServiceChecksExchange(channel).SendPlainLine(text);
    });
}
