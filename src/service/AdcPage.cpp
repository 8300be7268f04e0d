/*
 * The service panel's ADC page. It shows the welder's eight ADC channels with their multipliers
 * and running max/min/difference statistics, drives the DAC slider and its routing to two
 * amplifiers, and sends the measurement converter's and resistance measurement's settings. Most
 * handlers run their conversation inside context().runExchange, which hands a PanelChannel to a
 * short-lived exchange object; the monitor is started again after channel reads and mask
 * exchanges. A 300 ms timer repeats the channel read while auto-read is ticked, gated by
 * AdcReadDone. Board presets reach the triac page through the signals of presets_.
 */
#include "service/AdcPage.h"

#include "platform/Prompts.h"
#include "service/AdcExchange.h"
#include "service/PanelLink.h"
#include "service/ResistanceExchange.h"
#include "service/TriacDacExchange.h"
#include "service/TriacPage.h"

#include "ui_AdcPage.h"

#include <QTimer>

using namespace AdcReplies;

namespace {

// Lime marks a routed DAC group and CH2's volts background; Red marks an unrouted DAC group and
// the chosen channel's volts text.
const QColor Lime(0x00, 0xFF, 0x00);
const QColor Red(0xFF, 0x00, 0x00);

// The "#name" selector limits the style to the widget itself, so children do not take the colour;
// e.g. GBDAC1 with Red gives "#GBDAC1 { background-color: #ff0000; }".
void setBackground(QWidget *w, const QColor &colour)
{
    w->setStyleSheet(
        QStringLiteral("#%1 { background-color: %2; }").arg(w->objectName(), colour.name()));
}

} // namespace

AdcPage::AdcPage(ServicePanelContext &context, QWidget *parent)
    : ServicePanelPage(context, parent), ui_(std::make_unique<Ui::AdcPage>()),
      presets_(TriacPresets::of(context))
{
    // setupUi must come first: the loop below finds the channel controls by object name.
    ui_->setupUi(this);
    // Channel k's controls are named with k + 1; for k = 0 the lookup finds L1, V1, LM1, LI1, LD1,
    // LMV1, LIV1, LDV1, CG1, CB1 and M1. They are filled in the order ChannelControls declares its
    // fields.
    for (int k = 0; k < ChannelCount; ++k) {
        const QString n = QString::number(k + 1);
        const auto lbl = [&](const char *prefix) {
            return findChild<QLabel *>(QLatin1String(prefix) + n);
        };
        channels_[size_t(k)] = {lbl("L"),
                                lbl("V"),
                                lbl("LM"),
                                lbl("LI"),
                                lbl("LD"),
                                lbl("LMV"),
                                lbl("LIV"),
                                lbl("LDV"),
                                findChild<QProgressBar *>(QStringLiteral("CG") + n),
                                findChild<QCheckBox *>(QStringLiteral("CB") + n),
                                findChild<QLineEdit *>(QStringLiteral("M") + n)};
        QPalette white = channels_[size_t(k)].volts->palette();
        // Only CH2 (k == 1) gets the lime background.
        white.setColor(QPalette::Window, k == 1 ? Lime : QColor(Qt::white));
        channels_[size_t(k)].volts->setPalette(white);
    }
    // The multiplier of CH7 starts at 0.01 in the locale's own form.
    ui_->M8->setText(FixedText(0.01, 2));
    // The saved texts are read after M8 is set, so an out-of-range entry can be put back to the
    // value in force. Each editingFinished carries its own k.
    for (int k = 0; k < ChannelCount; ++k) {
        multipliers_[size_t(k)] = channels_[size_t(k)].multiplier->text();
        connect(channels_[size_t(k)].multiplier, &QLineEdit::editingFinished, this,
                [this, k] { multiplierEdited(k); });
    }
    // The quantum that DacVoltsText and SpeedButton85Click read from this edit.
    ui_->EKwantARM->setText(FixedText(0.000610501, 9));
    ui_->CBDACChannelADC->setCurrentIndex(4);
    // Index -1 leaves gain and scan count unchosen, so their buttons ask for a choice before
    // anything is sent.
    ui_->CB_MCP_3425_Gain->setCurrentIndex(-1);
    ui_->CBScanCount->setCurrentIndex(-1);
    // Both DAC groups start red until routeDac gets a reply.
    setBackground(ui_->GBDAC1, Red);
    setBackground(ui_->GBDAC1OPAMP2, Red);

    // Ticks only between panelOpened and panelClosed; each tick goes to AutoReadTimer.
    AutoSystemClockRefresh = new QTimer(this);
    AutoSystemClockRefresh->setObjectName(QStringLiteral("AdcAutoRead"));
    AutoSystemClockRefresh->setInterval(300);
    connect(AutoSystemClockRefresh, &QTimer::timeout, this, &AdcPage::AutoReadTimer);

    connect(ui_->BPobierz, &QPushButton::clicked, this, &AdcPage::BPobierzClick);
    connect(ui_->Button9, &QPushButton::clicked, this, &AdcPage::Button9Click);
    connect(ui_->Button10, &QPushButton::clicked, this, &AdcPage::Button10Click);
    connect(ui_->Button7, &QPushButton::clicked, this, &AdcPage::Button7Click);
    connect(ui_->Button8, &QPushButton::clicked, this, &AdcPage::Button8Click);
    connect(ui_->SpeedButton84, &QToolButton::clicked, this, &AdcPage::SpeedButton84Click);
    connect(ui_->SpeedButton86, &QToolButton::clicked, this, &AdcPage::SpeedButton86Click);
    connect(ui_->SpeedButton87, &QToolButton::clicked, this, &AdcPage::SpeedButton87Click);
    connect(ui_->BMienikPrad, &QPushButton::clicked, this, &AdcPage::BMienikPradClick);
    connect(ui_->Button2, &QPushButton::clicked, this, &AdcPage::Button2Click);
    connect(ui_->SpeedButton85, &QPushButton::clicked, this, &AdcPage::SpeedButton85Click);
    // The index was set above before this connection existed, so the constructor's last step
    // applies it by hand.
    connect(ui_->CBDACChannelADC, &QComboBox::currentIndexChanged, this,
            &AdcPage::CBDACChannelADCChange);
    connect(ui_->TrackBarDAC, &QSlider::valueChanged, this, &AdcPage::TrackBarDACChange);
    // The step buttons only move the slider, which QSlider keeps within its range. valueChanged
    // then runs TrackBarDACChange, which sends the value.
    connect(ui_->SpeedButton88, &QToolButton::clicked, this,
            [this] { ui_->TrackBarDAC->setValue(ui_->TrackBarDAC->value() + 1); });
    connect(ui_->SpeedButton89, &QToolButton::clicked, this,
            [this] { ui_->TrackBarDAC->setValue(ui_->TrackBarDAC->value() - 1); });
    // Tag 1 routes the DAC to the amplifier; tag 0 takes it off.
    connect(ui_->SpeedButton92, &QPushButton::clicked, this, [this] { SpeedButton92Click(1); });
    connect(ui_->SBDACOff, &QPushButton::clicked, this, [this] { SpeedButton92Click(0); });
    connect(ui_->SpeedButton96, &QPushButton::clicked, this, [this] { SpeedButton96Click(1); });
    connect(ui_->SBDACOP2Off, &QPushButton::clicked, this, [this] { SpeedButton96Click(0); });
    connect(ui_->SpeedButton50, &QPushButton::clicked, this, &AdcPage::SpeedButton50Click);

    // Board presets: the triac page takes them.
    connect(ui_->SpeedButton90, &QPushButton::clicked, this,
            [this] { emit presets_->countChosen(50000); });
    connect(ui_->SpeedButton91, &QPushButton::clicked, this,
            [this] { emit presets_->countChosen(3000); });
    connect(ui_->Button186, &QPushButton::clicked, this, [this] {
        emit presets_->rangeChosen(QStringLiteral("3000"), QStringLiteral("50000"), true);
    });
    connect(ui_->SpeedButton67, &QPushButton::clicked, this,
            [this] { emit presets_->countChosen(1000); });
    connect(ui_->SpeedButton66, &QPushButton::clicked, this,
            [this] { emit presets_->countChosen(0); });
    connect(ui_->Button29, &QPushButton::clicked, this,
            [this] { emit presets_->rangeChosen(QString(), QStringLiteral("1023"), false); });

    // The resistance measurement and the measurement converter.
    connect(ui_->SpeedButton99, &QPushButton::clicked, this, [this] { SpeedButton99Click(1); });
    connect(ui_->SpeedButton100, &QPushButton::clicked, this, [this] { SpeedButton99Click(0); });
    connect(ui_->SpeedButton101, &QPushButton::clicked, this, [this] { SpeedButton101Click(1); });
    connect(ui_->SpeedButton102, &QPushButton::clicked, this, [this] { SpeedButton101Click(0); });
    // activated fires only on a user's choice, not on setCurrentIndex, so the constructor's -1
    // sends nothing.
    connect(ui_->CB_MCP_3425_Gain, &QComboBox::activated, this, &AdcPage::SpeedButton75Click);
    connect(ui_->SpeedButton75, &QPushButton::clicked, this, &AdcPage::SpeedButton75Click);
    connect(ui_->CBScanCount, &QComboBox::activated, this, &AdcPage::SpeedButton83Click);
    connect(ui_->SpeedButton83, &QPushButton::clicked, this, &AdcPage::SpeedButton83Click);
    connect(ui_->BitBtn11, &QPushButton::clicked, this, [this] { BitBtn10Click(1); });
    connect(ui_->BitBtn10, &QPushButton::clicked, this, [this] { BitBtn10Click(0); });
    connect(ui_->BitBtn13, &QPushButton::clicked, this, [this] { BitBtn13Click(1); });
    connect(ui_->BitBtn12, &QPushButton::clicked, this, [this] { BitBtn13Click(0); });

    // Colours the chosen channel's volts text for the starting index 4.
    CBDACChannelADCChange();
}

AdcPage::~AdcPage() = default;

// ---- The channels ----

void AdcPage::BPobierzClick()
{
    // The lambda's result is passed out through answered. AdcReadDone stays false after a read
    // without a reply, so the auto-read pauses until a read answers.
    bool answered = false;
    context().runExchange([&](PanelChannel &channel) {
        AdcReadDone = false;
        channel.PanelReplyLine.clear();
        const std::optional<QByteArray> line = AdcExchange(channel).ReadChannels();
        if (!line)
            return; // the log says so; the labels stay
        showReading(*line);
        answered = true;
    });
    if (!answered)
        return;
    // The monitor starts again only after a read that answered.
    AdcReadDone = true;
    context().startMonitor();
}

void AdcPage::AutoReadTimer()
{
    // Only while the panel is shown and the welder is free: a tick during a
    // read, or during a download of the main window, is skipped.
    if (!ui_->CBAuto1->isChecked() || !AdcReadDone || context().busy() || !window()->isVisible())
        return;
    BPobierzClick();
}

void AdcPage::panelOpened()
{
    // The auto-read runs only while the panel is open.
    AutoSystemClockRefresh->start();
}

void AdcPage::panelClosed()
{
    AutoSystemClockRefresh->stop();
}

void AdcPage::welderLinkLost()
{
    // Unticking stops the auto-read after a lost link.
    ui_->CBAuto1->setChecked(false);
}

// Any CheckMultiplier result but OutOfRange is stored as the channel's value in force. The message
// counts channels from 0, so M1 is named CH0. Callers ignore the false.
bool AdcPage::setMultiplier(int k, const QString &text)
{
    QLineEdit *edit = channels_[size_t(k)].multiplier;
    if (CheckMultiplier(text) == MultiplierText::OutOfRange) {
        // Back to the value in force before the message takes the focus.
        edit->setText(multipliers_[size_t(k)]);
        showError(
            this,
            QStringLiteral("Mnożnik CH%1: podaj liczbę od -%2 do %2.").arg(k).arg(MultiplierMax));
        return false;
    }
    multipliers_[size_t(k)] = text;
    edit->setText(text);
    return true;
}

void AdcPage::multiplierEdited(int k)
{
    setMultiplier(k, channels_[size_t(k)].multiplier->text());
}

// Unticked channels keep their labels. The raw text is always replaced, but the gauge changes only
// when the raw value read, and the volts only when they were computed. The statistics and derived
// values are then read back from the labels.
void AdcPage::showReading(const QByteArray &line)
{
    for (int k = 0; k < ChannelCount; ++k) {
        const ChannelControls &c = channels_[size_t(k)];
        if (!c.on->isChecked())
            continue;
        const ChannelReading r = ReadChannel(line, k, c.multiplier->text());
        c.raw->setText(r.rawText);
        if (r.raw)
            c.gauge->setValue(r.gauge);
        if (r.volts)
            c.volts->setText(FixedText(*r.volts, 3));
    }
    showStatistics();
    showDerived();
}

// The statistics are taken from the label texts. A channel not read this time adds its last shown
// values again. Raw values count only between -99999 and 99999.
void AdcPage::showStatistics()
{
    // Every channel, ticked or not, with the values shown; a channel whose
    // label is not a number stays out.
    const QString unknown = QStringLiteral("?");
    for (int k = 0; k < ChannelCount; ++k) {
        const ChannelControls &c = channels_[size_t(k)];
        if (const auto raw = ReadInteger(c.raw->text(), -99999, 99999)) {
            RunningStat &s = rawStats_[size_t(k)];
            s.add(*raw);
            c.rawMax->setText(QString::number(qint64(s.max)));
            c.rawMin->setText(QString::number(qint64(s.min)));
            c.rawDiff->setText(QString::number(qint64(s.diff)));
        }
        if (const auto volts = ReadNumber(c.volts->text())) {
            RunningStat &s = voltStats_[size_t(k)];
            s.add(*volts);
            c.voltMax->setText(FixedText(s.max, 3));
            c.voltMin->setText(FixedText(s.min, 3));
            c.voltDiff->setText(FixedText(s.diff, 3));
        } else {
            c.voltMax->setText(unknown);
            c.voltMin->setText(unknown);
            c.voltDiff->setText(unknown);
        }
    }
}

void AdcPage::showDerived()
{
    // Derived values come from the shown labels: Label80 from CH2's raw value per DAC count, and
    // the two temperatures from V5 and V4 against the DAC volts in Label91.
    const int dac = ui_->TrackBarDAC->value();
    const auto number = [](const QLabel *l) { return ReadNumber(l->text()); };
    const auto show = [](QLabel *l, std::optional<double> v, int decimals, const QString &failed) {
        l->setText(v ? FixedText(*v, decimals) : failed);
    };
    const QString unknown = QStringLiteral("???");
    show(ui_->Label80, PerDacCount(number(ui_->L2), dac), 3, unknown);
    const auto dacVolts = number(ui_->Label91);
    show(ui_->LTemp, Temperature(number(ui_->V5), dacVolts), 1, unknown);
    show(ui_->LTempOut, Temperature(number(ui_->V4), dacVolts), 1, unknown);
    const int chosen = ui_->CBDACChannelADC->currentIndex();
    std::optional<double> perCount;
    // No channel chosen (index -1) or a value that fails shows "kanał!".
    if (chosen >= 0 && chosen < ChannelCount)
        perCount = PerDacCount(number(channels_[size_t(chosen)].raw), dac);
    show(ui_->Label114, perCount, 3, QStringLiteral("kanał!"));
}

void AdcPage::Button9Click()
{
    // Bit k is channel k's tick.
    ChannelMask mask{};
    for (int k = 0; k < ChannelCount; ++k)
        mask[size_t(k)] = channels_[size_t(k)].on->isChecked();
    // The monitor restarts whenever the exchange ran, even when ProgramChannels got no line.
    if (context().runExchange(
            [&](PanelChannel &channel) { AdcExchange(channel).ProgramChannels(mask); }))
        context().startMonitor();
}

void AdcPage::Button10Click()
{
    std::optional<ChannelMask> mask;
    if (!context().runExchange(
            [&](PanelChannel &channel) { mask = AdcExchange(channel).ReadChannelMask(); }))
        return;
    // Restarted before the mask is checked, so a silent welder still gets the monitor back.
    context().startMonitor();
    if (!mask)
        return; // without the welder's mask the boxes stay
    for (int k = 0; k < ChannelCount; ++k)
        channels_[size_t(k)].on->setChecked((*mask)[size_t(k)]);
}

void AdcPage::Button7Click()
{
    for (const ChannelControls &c : channels_)
        c.on->setChecked(true);
}

void AdcPage::Button8Click()
{
    for (const ChannelControls &c : channels_)
        c.on->setChecked(false);
}

void AdcPage::SpeedButton84Click()
{
    resetStatistics(false);
}

void AdcPage::SpeedButton86Click()
{
    resetStatistics(true);
}

// Clears only the chosen set (raw or volts) of every channel and shows "0" in its three labels.
void AdcPage::resetStatistics(bool volts)
{
    for (int k = 0; k < ChannelCount; ++k) {
        const ChannelControls &c = channels_[size_t(k)];
        (volts ? voltStats_ : rawStats_)[size_t(k)].reset();
        for (QLabel *l : volts ? std::array{c.voltMax, c.voltMin, c.voltDiff}
                               : std::array{c.rawMax, c.rawMin, c.rawDiff})
            l->setText(QStringLiteral("0"));
    }
}

void AdcPage::SpeedButton87Click()
{
    // The multiplier of channel 0 comes from the reference entry EU1 and the raw label L1, with 2
    // decimals. The next two handlers do the same for channel 1 (EI1, L2, 3 decimals) and channel
    // 4 (EI4, L5, 2 decimals).
    setMultiplier(0, ReferenceMultiplier(ui_->EU1->text(), ui_->L1->text(), 2));
}

void AdcPage::BMienikPradClick()
{
    setMultiplier(1, ReferenceMultiplier(ui_->EI1->text(), ui_->L2->text(), 3));
}

void AdcPage::Button2Click()
{
    setMultiplier(4, ReferenceMultiplier(ui_->EI4->text(), ui_->L5->text(), 2));
}

void AdcPage::SpeedButton85Click()
{
    // One refusal for the eight, before any changes.
    const QString quantum = ui_->EKwantARM->text();
    // The quantum is checked once, so a refusal leaves every channel and header as it was.
    if (CheckMultiplier(quantum) == MultiplierText::OutOfRange) {
        showError(this, QStringLiteral("1 kwant: podaj liczbę od -%1 do %1.").arg(MultiplierMax));
        return;
    }
    for (int k = 0; k < ChannelCount; ++k)
        setMultiplier(k, quantum);
    // Entry k names header Label9 + k, e.g. "Ugrz" on Label9 and "Ref" on Label16.
    const char *names[] = {"Ugrz", "Igrz", "Zas", "Rez", "Tot", "Twew", "TMCU", "Ref"};
    const QList<QLabel *> headers = {ui_->Label9,  ui_->Label10, ui_->Label11, ui_->Label12,
                                     ui_->Label13, ui_->Label14, ui_->Label15, ui_->Label16};
    for (int k = 0; k < ChannelCount; ++k)
        headers[k]->setText(QLatin1String(names[k]));
}

void AdcPage::CBDACChannelADCChange()
{
    const int chosen = ui_->CBDACChannelADC->currentIndex();
    for (int k = 0; k < ChannelCount; ++k) {
        QLabel *v = channels_[size_t(k)].volts;
        QPalette p = v->palette();
        // An index of -1 leaves every channel black.
        p.setColor(QPalette::WindowText, k == chosen ? Red : QColor(Qt::black));
        v->setPalette(p);
    }
}

// ---- The DAC ----

void AdcPage::TrackBarDACChange()
{
    const int value = ui_->TrackBarDAC->value();
    ui_->Label83->setText(QString::number(value));
    // Label91 is what showDerived later reads as the DAC volts.
    ui_->Label91->setText(DacVoltsText(value, ui_->EKwantARM->text()));
    sendDac();
}

void AdcPage::sendDac()
{
    // The slider and the sendingDac_ flag go to SendLatestPosition; it sends through SetDac.
    SendLatestPosition(
        context(), ui_->TrackBarDAC, sendingDac_,
        [](PanelChannel &channel, int value) { TriacDacExchange(channel).SetDac(value); });
}

// Only RouteDac's result counts. With a reply, tag 1 turns the group lime and enables its off
// button; tag 0 turns it red and disables the off button.
void AdcPage::routeDac(int amplifier, int tag)
{
    bool answered = false;
    context().runExchange([&](PanelChannel &channel) {
        answered = TriacDacExchange(channel).RouteDac(amplifier, tag == 1);
    });
    if (!answered)
        return; // without a reply the group shows what it showed
    QGroupBox *group = amplifier == 1 ? ui_->GBDAC1 : ui_->GBDAC1OPAMP2;
    QPushButton *off = amplifier == 1 ? ui_->SBDACOff : ui_->SBDACOP2Off;
    setBackground(group, tag == 1 ? Lime : Red);
    off->setEnabled(tag == 1);
}

void AdcPage::SpeedButton92Click(int tag)
{
    routeDac(1, tag);
}

void AdcPage::SpeedButton96Click(int tag)
{
    routeDac(2, tag);
}

void AdcPage::SpeedButton50Click()
{
    // Accepts 0 to MuxDelayMax. A refusal sends nothing and returns the focus to the entry.
    const auto delay = ReadInteger(ui_->EMuxInhDelay->text(), 0, MuxDelayMax);
    if (!delay) {
        showError(this, QStringLiteral("Opóźnienie MUX/Inhibit: podaj liczbę od 0 do %1 [us].")
                            .arg(MuxDelayMax));
        ui_->EMuxInhDelay->setFocus();
        return;
    }
    context().runExchange(
        [&](PanelChannel &channel) { TriacDacExchange(channel).SendMuxDelay(*delay); });
}

// ---- The measurement converter and the resistance measurement ----

void AdcPage::SpeedButton75Click()
{
    const int index = ui_->CB_MCP_3425_Gain->currentIndex();
    // Index -1 means no gain chosen.
    if (index < 0) {
        showInformation(this, QStringLiteral("Wybierz wzmocnienie"));
        return;
    }
    SendResistanceSetting(context(), ResistanceSetting::ConverterGain, index);
}

void AdcPage::SpeedButton83Click()
{
    const int index = ui_->CBScanCount->currentIndex();
    if (index < 0) {
        showInformation(this, QStringLiteral("Wybierz liczbę skanowań"));
        return;
    }
    // The scan count is sent as index + 1, so the first entry sends 1.
    SendResistanceSetting(context(), ResistanceSetting::ScanCount, index + 1);
}

void AdcPage::BitBtn10Click(int tag)
{
    // A START that may have reached the welder counts; a STOP only once its
    // frame went out whole.
    bool sent = false;
    const bool ran = context().runExchange([&](PanelChannel &channel) {
        ResistanceExchange(channel).Send(ResistanceSetting::Transmission, tag);
        sent = true;
    });
    // Once set, a later START keeps transmitting_ true whatever the exchange does. A STOP clears
    // it only when Send returned.
    if (tag == 1)
        transmitting_ = transmitting_ || ran;
    else if (sent)
        transmitting_ = false;
}

WelderActivity AdcPage::welderActivity() const
{
    // Reports the transmission that stopWelderActivity ends by sending STOP.
    return transmitting_ ? WelderActivity::ConverterTransmission : WelderActivity::None;
}

void AdcPage::stopWelderActivity()
{
    BitBtn10Click(0);
}

void AdcPage::BitBtn13Click(int tag)
{
    // The tag is sent as the setting's value, here and in the two handlers below: 1 from the first
    // button of each pair, 0 from the second.
    SendResistanceSetting(context(), ResistanceSetting::Inhibit, tag);
}

void AdcPage::SpeedButton99Click(int tag)
{
    SendResistanceSetting(context(), ResistanceSetting::MeasurementRelay, tag);
}

void AdcPage::SpeedButton101Click(int tag)
{
    SendResistanceSetting(context(), ResistanceSetting::OhmsGain, tag);
}
