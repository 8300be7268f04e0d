/*
 * Drives the PID page's widgets. Each handler reads its edits and checks them with the Pid
 * functions. When the values fit, it runs one exchange through the context's runExchange, with a
 * short-lived PidExchange or RemoteWeldExchange on the channel it is given. A refused value goes
 * to showBadValue, which shows the message and selects the edit with the matching caption. The
 * remote weld's state is the repetition timer TAutoStartZgrz and weldEndsAt_, the tick until which
 * a started weld counts as running; welderActivity reads both.
 */
#include "service/PidPage.h"

#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "service/PanelLink.h"
#include "service/PidExchange.h"
#include "service/RemoteWeldExchange.h"
#include "texts/ControlTexts.h"
#include "texts/Tekstyekranowe.h"

#include "ui_PidPage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>

using namespace Pid;

PidPage::PidPage(ServicePanelContext &context, QWidget *parent)
    : ServicePanelPage(context, parent), ui_(std::make_unique<Ui::PidPage>())
{
    ui_->setupUi(this);
    // The timer is parented to the page, so it is deleted with the page, and it stays stopped
    // until the box is ticked.
    TAutoStartZgrz = new QTimer(this);
    TAutoStartZgrz->setObjectName(QStringLiteral("TAutoStartZgrz"));
    connect(TAutoStartZgrz, &QTimer::timeout, this, &PidPage::TAutoStartZgrzTimer);

    connect(ui_->SpeedButton52, &QPushButton::clicked, this, &PidPage::BWyslijPIDClick);
    connect(ui_->SpeedButton53, &QPushButton::clicked, this, &PidPage::BOdczytajPIDClick);
    connect(ui_->SpeedButton55, &QPushButton::clicked, this, &PidPage::SpeedButton55Click);
    connect(ui_->BPodajProeskalery, &QPushButton::clicked, this, &PidPage::BPodajProeskaleryClick);
    connect(ui_->BPobierzDaneKonfiguracji, &QPushButton::clicked, this,
            &PidPage::BPobierzDaneKonfiguracjiClick);
    connect(ui_->SpeedButton104, &QPushButton::clicked, this, [this] { SpeedButton104Click(1); });
    connect(ui_->SpeedButton105, &QPushButton::clicked, this, [this] { SpeedButton104Click(0); });
    connect(ui_->ButtonPrintPIDparams, &QPushButton::clicked, this,
            [this] { ButtonPrintPIDparamsClick(1); });
    connect(ui_->Button18, &QPushButton::clicked, this, [this] { ButtonPrintPIDparamsClick(0); });

    connect(ui_->SpeedButton54, &QPushButton::clicked, this, &PidPage::SpeedButton54Click);
    connect(ui_->SpeedButton51, &QPushButton::clicked, this, &PidPage::SpeedButton51Click);
    connect(ui_->CheckBox6, &QCheckBox::clicked, this, &PidPage::CheckBox6Click);
    connect(ui_->CBNapZgrzZdalnyStart, &QComboBox::activated, this,
            &PidPage::CBNapZgrzZdalnyStartChange);
    connect(ui_->Button30, &QPushButton::clicked, this, &PidPage::Button30Click);
    // With index -1 no preset is shown, and the volts edits change only when the user activates an
    // item.
    ui_->CBNapZgrzZdalnyStart->setCurrentIndex(-1);
}

PidPage::~PidPage() = default;

void PidPage::showBadValue(const BadField &field)
{
    const std::pair<const QString *, QLineEdit *> edits[] = {
        {&TermCaptions[0], ui_->EPc},
        {&TermCaptions[1], ui_->EPd},
        {&TermCaptions[2], ui_->EIc},
        {&TermCaptions[3], ui_->EId},
        {&TermCaptions[4], ui_->EDc},
        {&TermCaptions[5], ui_->EDd},
        {&ScalingCaption, ui_->EMianownik},
        {&TriacAngleCaption, ui_->EtriacAngle},
        {&RegulatorDelayCaption, ui_->ERegDelay},
        {&VoltsCaption, ui_->EUzgrzCalk},
        {&TenthsCaption, ui_->EUzgrzDzies},
        {&WeldTimeCaption, ui_->ECzasZgrz},
        {&CoolingTimeCaption, ui_->ECzasStudz}};
    showInformation(this, BadValueMessage(field));
    // The captions all differ, so at most one edit is selected and focused.
    for (const auto &[caption, edit] : edits)
        if (*caption == field.caption) {
            edit->selectAll();
            edit->setFocus();
        }
}

// ---------------------------------------------------------------------------
// Regulator PID

void PidPage::BWyslijPIDClick()
{
    // While an exchange runs, the click does nothing, before any value is checked or any message
    // is shown.
    if (context().busy())
        return;
    const RegulatorTexts texts{{ui_->EPc->text(), ui_->EPd->text(), ui_->EIc->text(),
                                ui_->EId->text(), ui_->EDc->text(), ui_->EDd->text()},
                               ui_->EMianownik->text(),
                               ui_->EtriacAngle->text(),
                               ui_->ERegDelay->text()};
    const auto checked = CheckRegulator(texts);
    if (const auto *bad = std::get_if<BadField>(&checked)) {
        showBadValue(*bad);
        return;
    }
    const Regulator regulator = std::get<Regulator>(checked);
    context().runExchange(
        [&](PanelChannel &channel) { PidExchange(channel).WriteRegulator(regulator); });
}

void PidPage::BOdczytajPIDClick()
{
    context().runExchange([&](PanelChannel &channel) {
        // Without a (whole) reply the edits keep what the technician typed.
        const std::optional<RegulatorTexts> texts = PidExchange(channel).ReadRegulator();
        if (!texts)
            return;
        QLineEdit *terms[] = {ui_->EPc, ui_->EPd, ui_->EIc, ui_->EId, ui_->EDc, ui_->EDd};
        for (int k = 0; k < 6; ++k)
            terms[k]->setText(texts->terms[k]);
        ui_->EMianownik->setText(texts->scaling);
        ui_->EtriacAngle->setText(texts->triacAngle);
        ui_->ERegDelay->setText(texts->regulatorDelay);
    });
}

void PidPage::SpeedButton55Click()
{
    // The value is computed locally from the scaling edit, and nothing goes to the welder: "5000"
    // shows "0,051".
    const std::optional<QString> prescaler = PrescalerText(ui_->EMianownik->text());
    if (!prescaler) {
        showBadValue(BadField{ScalingCaption});
        return;
    }
    ui_->LPreskaler->setText(*prescaler);
}

void PidPage::BPodajProeskaleryClick()
{
    context().runExchange([](PanelChannel &channel) { PidExchange(channel).RequestPrescalers(); });
}

void PidPage::BPobierzDaneKonfiguracjiClick()
{
    context().runExchange(
        [](PanelChannel &channel) { PidExchange(channel).RequestConfiguration(); });
}

void PidPage::SpeedButton104Click(int tag)
{
    context().runExchange(
        [tag](PanelChannel &channel) { PidExchange(channel).SetEncryptionOff(tag == 1); });
}

void PidPage::ButtonPrintPIDparamsClick(int tag)
{
    context().runExchange(
        [tag](PanelChannel &channel) { PidExchange(channel).SetPidDisplay(tag == 1); });
}

// ---------------------------------------------------------------------------
// Zdalny start zgrzewania

std::optional<RemoteWeld> PidPage::remoteWeld()
{
    const auto checked = CheckRemoteWeld({ui_->EUzgrzCalk->text(), ui_->EUzgrzDzies->text(),
                                          ui_->ECzasZgrz->text(), ui_->ECzasStudz->text()});
    if (const auto *bad = std::get_if<BadField>(&checked)) {
        showBadValue(*bad);
        return std::nullopt;
    }
    return std::get<RemoteWeld>(checked);
}

bool PidPage::ZdalnyStartZgrzewania(const RemoteWeld &weld)
{
    bool sent = false;
    // sent becomes true only once Start has returned inside the exchange. The function returns
    // false only when runExchange reported running but sent stayed false.
    const bool ran = context().runExchange([&](PanelChannel &channel) {
        context().clearLog();
        RemoteWeldExchange(channel).Start(weld);
        sent = true;
    });
    if (sent) {
        // The end is now plus the weld time, the 12 s margin and the cooling, in the milliseconds
        // added to ticks. For example, a 5 s weld with 10 s cooling ends at now + 17000 + 10000.
        const quint64 ends = Clock::source().ticks() + quint64(RepeatIntervalMs(weld.weldSeconds))
                             + quint64(weld.coolingSeconds) * 1000;
        // max keeps the later end when starts overlap, so a shorter new weld never cuts short the
        // time of the one still running.
        weldEndsAt_ = std::max(weldEndsAt_.value_or(0), ends);
    }
    // Busy: this start waits for the next one.
    return sent || !ran;
}

void PidPage::SpeedButton54Click()
{
    if (context().busy())
        return;
    if (const std::optional<RemoteWeld> weld = remoteWeld())
        ZdalnyStartZgrzewania(*weld);
}

void PidPage::SpeedButton51Click()
{
    // Never refused: not while another exchange runs, not when busy.
    endRepetition();
    // Without the link the weld goes on: the user reads so before the
    // search, and the weld still counts as running.
    const bool sent =
        context().writeAtOnce([](LinkSession &session) { RemoteWeldExchange::Stop(session); },
                              [this] {
                                  context().appendLog(uiText(TxtWeldNotStopped));
                                  showWarning(this, uiText(TxtWeldNotStopped));
                              });
    // When writeAtOnce returns false, the end tick stays, and welderActivityOnceClosed keeps
    // reporting the weld until that tick passes.
    if (sent)
        weldEndsAt_.reset();
}

WelderActivity PidPage::welderActivity() const
{
    // A ticked repetition counts as a running weld even between starts, when weldEndsAt_ may
    // already be past.
    return TAutoStartZgrz->isActive() ? WelderActivity::RemoteWeld : welderActivityOnceClosed();
}

WelderActivity PidPage::welderActivityOnceClosed() const
{
    const bool welding = weldEndsAt_ && Clock::source().ticks() < *weldEndsAt_;
    return welding ? WelderActivity::RemoteWeld : WelderActivity::None;
}

void PidPage::stopWelderActivity()
{
    SpeedButton51Click();
}

void PidPage::CheckBox6Click()
{
    if (!ui_->CheckBox6->isChecked()) {
        TAutoStartZgrz->stop();
        return;
    }
    const std::optional<RemoteWeld> weld = remoteWeld();
    if (!weld) {
        // remoteWeld has already shown the message, so the box is only unticked again here.
        ui_->CheckBox6->setChecked(false);
        return;
    }
    TAutoStartZgrz->setInterval(RepeatIntervalMs(weld->weldSeconds));
    TAutoStartZgrz->start();
}

void PidPage::TAutoStartZgrzTimer()
{
    // No tick while the message of a value that no longer fits shows: it
    // ends the repetition, with one message.
    TAutoStartZgrz->stop();
    const std::optional<RemoteWeld> weld = remoteWeld();
    // ZdalnyStartZgrzewania returns true when runExchange didn't run, so a busy tick only skips
    // this one start.
    if (!weld || !ZdalnyStartZgrzewania(*weld)) {
        endRepetition();
        return;
    }
    if (ui_->CheckBox6->isChecked())
        TAutoStartZgrz->start();
}

void PidPage::endRepetition()
{
    TAutoStartZgrz->stop();
    // setChecked doesn't emit clicked, so CheckBox6Click is not called back from here.
    ui_->CheckBox6->setChecked(false);
}

QList<QObject *> PidPage::lockedWhileBusy()
{
    // STOP always goes; the repetition can always be switched off.
    return {ui_->GBRegulatorPID, ui_->GBPolecenia, ui_->EUzgrzCalk,
            ui_->EUzgrzDzies,    ui_->ECzasZgrz,   ui_->ECzasStudz,
            ui_->SpeedButton54,  ui_->Button30,    ui_->CBNapZgrzZdalnyStart};
}

void PidPage::panelClosed()
{
    endRepetition();
}

void PidPage::welderLinkLost()
{
    endRepetition();
}

void PidPage::CBNapZgrzZdalnyStartChange(int index)
{
    // For index -1, itemText gives an empty text, which ParseVoltagePreset refuses, so both edits
    // stay as they are.
    if (const auto preset = ParseVoltagePreset(ui_->CBNapZgrzZdalnyStart->itemText(index))) {
        ui_->EUzgrzCalk->setText(preset->volts);
        ui_->EUzgrzDzies->setText(preset->tenths);
    }
}

void PidPage::Button30Click()
{
    // This is the same log that ZdalnyStartZgrzewania clears before each start.
    QGuiApplication::clipboard()->setText(context().logText());
}
