/*
 * Drives the triac count from TrackBar1. Each change updates the labels and, when CheckBox4 is
 * ticked, is sent so that a burst of moves collapses to the latest position; quiet_ keeps moves
 * made in code from sending. The auto sweep starts the welder's sweep, then every 500 ms lowers
 * the count by one and sends it. At the minimum it switches the relay off, restarts the monitor if
 * the welder replies, and copies the log. Presets arrive through the TriacPresets hub of the same
 * panel context and set the count or the range.
 */
#include "service/TriacPage.h"

#include "platform/Prompts.h"
#include "service/AdcReplies.h"
#include "service/PanelLink.h"
#include "service/TriacDacExchange.h"

#include "ui_TriacPage.h"

#include <QApplication>
#include <QClipboard>
#include <QTimer>
#include <map>

using namespace AdcReplies;

namespace {

const QString StartCaption = QStringLiteral("Start auto triak");
const QString StopCaption = QStringLiteral("Stop auto triak");

} // namespace

std::shared_ptr<TriacPresets> TriacPresets::of(ServicePanelContext &context)
{
    // Hubs are keyed by the context's address and held as weak pointers, so pages of one panel
    // share a hub while any of them holds it; once all let go, the next call makes a new one.
    static std::map<ServicePanelContext *, std::weak_ptr<TriacPresets>> hubs;
    std::shared_ptr<TriacPresets> hub = hubs[&context].lock();
    if (!hub) {
        hub = std::make_shared<TriacPresets>();
        hubs[&context] = hub;
    }
    return hub;
}

void SendResistanceSetting(ServicePanelContext &context, ResistanceSetting setting, int value)
{
    context.runExchange(
        [&](PanelChannel &channel) { ResistanceExchange(channel).Send(setting, value); });
}

void SetSliderQuietly(QSlider *slider, bool &quiet, int value)
{
    // The earlier flag is restored rather than cleared, so a call nested inside another quiet set
    // still leaves the slider quiet.
    const bool was = std::exchange(quiet, true);
    slider->setValue(value);
    quiet = was;
}

void SendLatestPosition(ServicePanelContext &context, QSlider *slider, bool &sending,
                        const std::function<void(PanelChannel &, int)> &send)
{
    // A second call made while a send is in progress, for example from events handled during the
    // exchange, returns here.
    if (sending)
        return;
    sending = true;
    int value = slider->value();
    // The send repeats while the slider has moved in the meantime. For example, if 10 is on its
    // way and the slider reaches 14, then 14 is sent next; the loop stops when the value holds or
    // runExchange fails.
    while (context.runExchange([&](PanelChannel &channel) { send(channel, value); })
           && slider->value() != value)
        value = slider->value();
    sending = false;
}

TriacPage::TriacPage(ServicePanelContext &context, QWidget *parent)
    : ServicePanelPage(context, parent), ui_(std::make_unique<Ui::TriacPage>()),
      presets_(TriacPresets::of(context))
{
    ui_->setupUi(this);
    TimerTriak = new QTimer(this);
    TimerTriak->setObjectName(QStringLiteral("TimerTriak"));
    TimerTriak->setInterval(500);
    connect(TimerTriak, &QTimer::timeout, this, &TriacPage::TimerTriakTimer);

    connect(ui_->TrackBar1, &QSlider::valueChanged, this, [this] {
        // Only changes made while quiet_ is false reach TrackBar1Change; code that sets the count
        // quietly calls TrackBar1Change itself when it needs to.
        if (!quiet_)
            TrackBar1Change();
    });
    connect(ui_->Button13, &QPushButton::clicked, this, &TriacPage::Button13Click);
    connect(ui_->Button14, &QPushButton::clicked, this, &TriacPage::Button14Click);
    connect(ui_->Button15, &QPushButton::clicked, this, &TriacPage::Button15Click);
    connect(ui_->Button16, &QPushButton::clicked, this, &TriacPage::Button16Click);
    connect(ui_->Button17, &QPushButton::clicked, this, &TriacPage::Button17Click);
    connect(ui_->SBStartAutroTriak, &QPushButton::clicked, this,
            &TriacPage::SBStartAutroTriakClick);
    connect(ui_->SpeedButton79, &QPushButton::clicked, this, &TriacPage::SpeedButton79Click);
    connect(ui_->SpeedButton80, &QPushButton::clicked, this, &TriacPage::SpeedButton80Click);
    connect(ui_->SpeedButton95, &QPushButton::clicked, this, [this] { SpeedButton95Click(1); });
    connect(ui_->SpeedButton97, &QPushButton::clicked, this, [this] { SpeedButton95Click(0); });
    connect(ui_->SpeedButton73, &QPushButton::clicked, this, [this] { SpeedButton73Click(1); });
    connect(ui_->SpeedButton74, &QPushButton::clicked, this, [this] { SpeedButton73Click(0); });
    connect(ui_->SpeedButton77, &QPushButton::clicked, this, [this] { SpeedButton77Click(1); });
    connect(ui_->SpeedButton78, &QPushButton::clicked, this, [this] { SpeedButton77Click(0); });
    connect(ui_->SpeedButton76, &QPushButton::clicked, this, &TriacPage::SpeedButton76Click);

    connect(presets_.get(), &TriacPresets::countChosen, this, &TriacPage::SetTriacCount);
    connect(presets_.get(), &TriacPresets::rangeChosen, this,
            [this](const QString &minimum, const QString &maximum, bool apply) {
                // An empty minimum keeps Edit4, while the maximum always replaces Edit5.
                if (!minimum.isEmpty())
                    ui_->Edit4->setText(minimum);
                ui_->Edit5->setText(maximum);
                if (apply)
                    ApplyRange();
            });
}

TriacPage::~TriacPage() = default;

void TriacPage::pageShown()
{
    // A range that can't be read keeps the one the track bar has, silently:
    // the page opens whatever the edits hold.
    const auto lo = ReadInteger(ui_->Edit4->text(), 0, TriacCountMax);
    const auto hi = ReadInteger(ui_->Edit5->text(), 0, TriacCountMax);
    if (lo && hi && *lo <= *hi) {
        // setRange can clamp the value and emit valueChanged; quiet_ keeps that clamp from sending
        // a count.
        const bool was = std::exchange(quiet_, true);
        ui_->TrackBar1->setRange(*lo, *hi);
        quiet_ = was;
    }
}

void TriacPage::panelClosed()
{
    // Closing the panel ends the sweep with the relay switched off, but the log is not copied.
    if (AutoTriacRunning)
        stopSweep(true, false);
}

void TriacPage::welderLinkLost()
{
    if (AutoTriacRunning)
        stopSweep(false, false);
}

void TriacPage::setCountQuietly(int count)
{
    SetSliderQuietly(ui_->TrackBar1, quiet_, count);
}

void TriacPage::showCount()
{
    const int count = ui_->TrackBar1->value();
    ui_->Label6->setText(QString::number(count));
    ui_->Label8->setText(QString::number(count));
    // LastTriacPosition is the count that Button13Click splits and sends, and the one each sweep
    // step sends.
    LastTriacPosition = count;
    ui_->Label21->setText(TriacTimeText(count));
}

void TriacPage::TrackBar1Change()
{
    showCount();
    if (ui_->CheckBox4->isChecked())
        sendCount(false);
}

void TriacPage::sendCount(bool purge)
{
    if (purge) {
        // "Wyślij" sends the count it shows, once.
        const int count = LastTriacPosition;
        // The count is captured by value, so a slider move during the exchange doesn't change what
        // goes out.
        context().runExchange([count](PanelChannel &channel) {
            TriacDacExchange(channel).SendTriacCountPurged(count);
        });
        return;
    }
    SendLatestPosition(context(), ui_->TrackBar1, sending_, [](PanelChannel &channel, int count) {
        TriacDacExchange(channel).SendTriacCount(count);
    });
}

void TriacPage::Button13Click()
{
    // Shows the count's high and low bytes; for example, 1000 shows 3 and 232.
    ui_->Label7->setText(QString::number((LastTriacPosition >> 8) & 0xFF));
    ui_->Label8->setText(QString::number(LastTriacPosition & 0xFF));
    sendCount(true);
}

void TriacPage::Button14Click()
{
    // setValue clamps to the range, so "+" at the maximum leaves the count unchanged; the change
    // handling and a purged send still follow.
    setCountQuietly(ui_->TrackBar1->value() + 1);
    TrackBar1Change();
    Button13Click();
}

void TriacPage::Button15Click()
{
    setCountQuietly(ui_->TrackBar1->value() - 1);
    TrackBar1Change();
    Button13Click();
}

bool TriacPage::ApplyRange()
{
    const auto lo = ReadInteger(ui_->Edit4->text(), 0, TriacCountMax);
    const auto hi = ReadInteger(ui_->Edit5->text(), 0, TriacCountMax);
    // When the entry is bad, focus goes to Edit4 if it can't be read; otherwise it goes to Edit5,
    // which covers both an unreadable maximum and a minimum above the maximum.
    if (!lo || !hi || *lo > *hi) {
        showError(this, QStringLiteral("Zakres triaka: Min i Max to liczby 0..%1, Min nie "
                                       "większy niż Max.")
                            .arg(TriacCountMax));
        (lo ? ui_->Edit5 : ui_->Edit4)->setFocus();
        return false;
    }
    // A clamp caused by setRange sends nothing; showCount then brings the labels and
    // LastTriacPosition up to the clamped value.
    const bool was = std::exchange(quiet_, true);
    ui_->TrackBar1->setRange(*lo, *hi);
    quiet_ = was;
    showCount();
    return true;
}

void TriacPage::Button16Click()
{
    ApplyRange();
}

void TriacPage::Button17Click()
{
    ApplyRange();
}

void TriacPage::SetTriacCount(int count)
{
    setCountQuietly(count);
    TrackBar1Change();
}

void TriacPage::SBStartAutroTriakClick()
{
    // A click while the sweep runs stops it, with the relay switched off and no log copied.
    if (AutoTriacRunning) {
        stopSweep(true, false);
        return;
    }
    bool linkLost = false;
    // StartSweep's reply is not checked; the sweep starts only if the exchange ran and the
    // link-lost callback did not fire.
    const bool ran = context().runExchange(
        [&](PanelChannel &channel) { TriacDacExchange(channel).StartSweep(); },
        [&] { linkLost = true; });
    if (!ran || linkLost)
        return;
    context().clearLog();
    // With CheckBox4 ticked, any change that reaches TrackBar1Change during the sweep is sent as
    // well.
    ui_->CheckBox4->setChecked(true);
    TimerTriak->start();
    AutoTriacRunning = true;
    ui_->SBStartAutroTriak->setText(StopCaption);
}

void TriacPage::TimerTriakTimer()
{
    if (!AutoTriacRunning || context().busy() || sending_)
        return; // a step while the welder is busy waits for the next tick
    // The sweep ends at the bottom of the range, whatever its minimum.
    if (ui_->TrackBar1->value() > ui_->TrackBar1->minimum()) {
        // The count drops one step per tick; for example, from 300 with a minimum of 100 that is
        // 200 ticks, about 100 s.
        setCountQuietly(ui_->TrackBar1->value() - 1);
        bool linkLost = false;
        showCount();
        const int count = LastTriacPosition;
        context().runExchange(
            [&](PanelChannel &channel) { TriacDacExchange(channel).SendTriacCount(count); },
            [&] { linkLost = true; });
        // A lost link ends the sweep without the relay command, because nothing can reach the
        // welder.
        if (linkLost)
            stopSweep(false, false);
        return;
    }
    // Reaching the minimum ends the sweep the normal way: the relay is switched off and the log is
    // copied.
    stopSweep(true, true);
}

void TriacPage::stopSweep(bool switchRelayOff, bool copyLog)
{
    TimerTriak->stop();
    AutoTriacRunning = false;
    ui_->SBStartAutroTriak->setText(StartCaption);
    if (switchRelayOff)
        context().runExchange([&](PanelChannel &channel) {
            // The monitor runs again only when the welder answers StopSweep.
            if (TriacDacExchange(channel).StopSweep())
                context().startMonitor();
        });
    if (copyLog)
        QApplication::clipboard()->setText(context().logText());
}

void TriacPage::SpeedButton79Click()
{
    context().runExchange(
        [](PanelChannel &channel) { TriacDacExchange(channel).SwitchTriacRelay(true); });
}

void TriacPage::SpeedButton80Click()
{
    context().runExchange(
        [](PanelChannel &channel) { TriacDacExchange(channel).SwitchTriacRelay(false); });
}

void TriacPage::SpeedButton95Click(int tag)
{
    // Tag 1, from SpeedButton95, switches the relay on; tag 0, from SpeedButton97, switches it
    // off.
    context().runExchange(
        [tag](PanelChannel &channel) { TriacDacExchange(channel).SwitchPowerRelay(tag == 1); });
}

void TriacPage::SpeedButton73Click(int tag)
{
    // The tag is sent as the value: 1 from SpeedButton73 and 0 from SpeedButton74.
    SendResistanceSetting(context(), ResistanceSetting::MeasurementRelay, tag);
}

void TriacPage::SpeedButton77Click(int tag)
{
    SendResistanceSetting(context(), ResistanceSetting::OhmsGain, tag);
}

void TriacPage::SpeedButton76Click()
{
    // Sent with the default value of 0.
    SendResistanceSetting(context(), ResistanceSetting::Calibration);
}
