/*
 * Drives one service page: each button handler checks its inputs and then hands one exchange to
 * run on the panel channel. Weld memory goes through WeldMemoryExchange, presence and measurement
 * series through ServiceChecksExchange, and the chip buttons through VinculumExchange with the Tag
 * bound at connect time. Many handlers return early while the context reports busy, and most
 * readers start the monitor again once their exchange has run. Handlers that advance a number edit
 * do so only after a completed exchange and only when the matching check box is on.
 */
#include "service/VinculumMemoryPage.h"

#include "platform/Prompts.h"
#include "service/NumberEdits.h"
#include "service/PanelLink.h"
#include "service/ServiceChecksExchange.h"
#include "service/VinculumExchange.h"
#include "service/VinculumFrames.h"
#include "service/WeldMemoryExchange.h"

#include "ui_VinculumMemoryPage.h"

#include <QStyle>

using namespace WeldMemory;

namespace {
const QString WeldNumberField = QStringLiteral("Numer zgrzewu");
} // namespace

VinculumMemoryPage::VinculumMemoryPage(ServicePanelContext &context, QWidget *parent)
    : ServicePanelPage(context, parent), ui_(std::make_unique<Ui::VinculumMemoryPage>())
{
    ui_->setupUi(this);
    ui_->SpeedButton64->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    ui_->SpeedButton65->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    const auto on = [this](QAbstractButton *button, void (VinculumMemoryPage::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, handler);
    };
    on(ui_->Button3, &VinculumMemoryPage::Button3Click);
    on(ui_->SpeedButton64, &VinculumMemoryPage::SpeedButton64Click);
    on(ui_->SpeedButton65, &VinculumMemoryPage::SpeedButton65Click);
    on(ui_->Button4, &VinculumMemoryPage::Button4Click);
    on(ui_->Button11, &VinculumMemoryPage::Button11Click);
    on(ui_->Button6, &VinculumMemoryPage::Button6Click);
    on(ui_->SpeedButton3, &VinculumMemoryPage::SpeedButton3Click);
    on(ui_->SpeedButton2, &VinculumMemoryPage::SpeedButton2Click);
    on(ui_->SpeedButton6, &VinculumMemoryPage::SpeedButton6Click);
    on(ui_->SpeedButton8, &VinculumMemoryPage::SpeedButton8Click);
    on(ui_->Button26, &VinculumMemoryPage::Button26Click);
    on(ui_->Button27, &VinculumMemoryPage::Button27Click);
    on(ui_->BitBtn1, &VinculumMemoryPage::BitBtn1Click);
    on(ui_->BitBtn2, &VinculumMemoryPage::BitBtn2Click);
    on(ui_->Button5, &VinculumMemoryPage::Button5Click);
    on(ui_->BPobierzDanePomiarowe, &VinculumMemoryPage::BPobierzDanePomiaroweClick);

    // The chip's buttons pass their Tag.
    const auto tagged = [this](QAbstractButton *button, void (VinculumMemoryPage::*handler)(int),
                               int tag) {
        // The tag is captured by value, so each button keeps its own; the clicked signal's checked
        // argument is not used.
        connect(button, &QAbstractButton::clicked, this,
                [this, handler, tag] { (this->*handler)(tag); });
    };
    tagged(ui_->BitBtn3, &VinculumMemoryPage::WyslilPolecenieDoVinculum, 1);
    tagged(ui_->BitBtn4, &VinculumMemoryPage::WyslilPolecenieDoVinculum, 2);
    tagged(ui_->BitBtn5, &VinculumMemoryPage::WyslilPolecenieDoVinculum, 3);
    tagged(ui_->BitBtn6, &VinculumMemoryPage::WyslilPolecenieDoVinculum, 4);
    tagged(ui_->BB_VNCL_DATAREQ_On, &VinculumMemoryPage::BB_VNCL_DATAREQ_OnClick, 1);
    tagged(ui_->BB_VNCL_DATAREQ_Off, &VinculumMemoryPage::BB_VNCL_DATAREQ_OnClick, 0);
    // CTS On passes tag 0 and BitBtn7 passes 1, the reverse of the DATA_REQ pair above.
    tagged(ui_->BBVNCL_CTS_On, &VinculumMemoryPage::BBVNCL_CTS_OnClick, 0);
    tagged(ui_->BitBtn7, &VinculumMemoryPage::BBVNCL_CTS_OnClick, 1);
    tagged(ui_->SBTrackingOn, &VinculumMemoryPage::SBTrackingOnClick, 1);
    tagged(ui_->SpeedButton68, &VinculumMemoryPage::SBTrackingOnClick, 0);
}

VinculumMemoryPage::~VinculumMemoryPage() = default;

std::optional<int> VinculumMemoryPage::entry(QLineEdit *edit, const QString &field, int max)
{
    return CheckedNumber(this, edit, field, max);
}

bool VinculumMemoryPage::run(const std::function<void(PanelChannel &)> &work)
{
    // done is set only after work returns; if runExchange does not call the lambda, or work leaves
    // by an exception, run reports false.
    bool done = false;
    context().runExchange([&](PanelChannel &channel) {
        work(channel);
        done = true;
    });
    return done;
}

void VinculumMemoryPage::increment(QLineEdit *edit)
{
    // Text that is not a number converts to 0 and becomes 1; no upper limit is applied here.
    edit->setText(QString::number(edit->text().trimmed().toInt() + 1));
}

// ---------------------------------------------------------------------------
// Weld memory

bool VinculumMemoryPage::fetchWeld(int weld)
{
    if (!run([&](PanelChannel &channel) { WeldMemoryExchange(channel).DumpWeld(weld); }))
        return false;
    // The monitor is started again only after a completed dump.
    context().startMonitor();
    return true;
}

void VinculumMemoryPage::Button3Click()
{
    if (context().busy())
        return;
    // FourDigitMax bounds the weld number; a rejected entry has already shown its message.
    const std::optional<int> weld = entry(ui_->Edit1, WeldNumberField, FourDigitMax);
    if (!weld)
        return;
    // An empty dump counts too.
    if (fetchWeld(*weld) && ui_->CheckBox3->isChecked())
        increment(ui_->Edit1);
}

void VinculumMemoryPage::SpeedButton64Click()
{
    // An empty Edit1 stops here silently, before entry is consulted.
    if (context().busy() || ui_->Edit1->text().isEmpty())
        return;
    const std::optional<int> weld = entry(ui_->Edit1, WeldNumberField, FourDigitMax);
    if (!weld)
        return;
    // Weld 0 is fetched again.
    const int previous = qMax(*weld - 1, 0);
    // The edit is updated before the fetch, so it shows the new number even if the exchange does
    // not run.
    ui_->Edit1->setText(QString::number(previous));
    fetchWeld(previous);
}

void VinculumMemoryPage::SpeedButton65Click()
{
    if (context().busy())
        return;
    // The limit is FourDigitMax - 1 so that weld + 1 stays within FourDigitMax.
    const std::optional<int> weld = entry(ui_->Edit1, WeldNumberField, FourDigitMax - 1);
    if (!weld)
        return;
    ui_->Edit1->setText(QString::number(*weld + 1));
    fetchWeld(*weld + 1);
}

void VinculumMemoryPage::Button4Click()
{
    if (context().busy())
        return;
    // Page and chip are each checked against ByteMax; a bad page stops the handler before the chip
    // edit is checked.
    const std::optional<int> page = entry(ui_->Edit2, QStringLiteral("Numer strony"), ByteMax);
    if (!page)
        return;
    const std::optional<int> chip = entry(ui_->Edit11, QStringLiteral("EEprom"), ByteMax);
    if (!chip)
        return;
    if (!run([&](PanelChannel &channel) {
            WeldMemoryExchange(channel).DumpMemoryPage(*page, *chip);
        }))
        return;
    context().startMonitor();
    // Advances only after a completed exchange.
    if (ui_->CheckBox2->isChecked())
        increment(ui_->Edit2);
}

void VinculumMemoryPage::Button11Click()
{
    if (run([](PanelChannel &channel) { WeldMemoryExchange(channel).ReadWeldCount(); }))
        context().startMonitor();
}

void VinculumMemoryPage::Button6Click()
{
    // Unlike the weld count, this read does not start the monitor.
    run([](PanelChannel &channel) { WeldMemoryExchange(channel).ReadWelderType(); });
}

void VinculumMemoryPage::SpeedButton3Click()
{
    std::array<std::optional<int>, 3> values;
    if (!run([&](PanelChannel &channel) { values = WeldMemoryExchange(channel).ReadCounters(); }))
        return;
    // The edits show what the welder holds, where its reply says it.
    const QList<QLineEdit *> edits = {ui_->Edit12, ui_->Edit13, ui_->Edit14};
    // Slot k goes to edits[k]; an empty slot leaves its edit as it was.
    for (int k = 0; k < edits.size(); ++k)
        if (values[size_t(k)])
            edits[k]->setText(QString::number(*values[size_t(k)]));
    context().startMonitor();
}

void VinculumMemoryPage::writeCounter(WeldCounter counter, QLineEdit *edit, const QString &field)
{
    if (context().busy())
        return;
    const std::optional<int> value = entry(edit, field, FourDigitMax);
    // The value is written only after ConfirmMemoryWrite agrees; a refused confirmation sends
    // nothing.
    if (!value || !ConfirmMemoryWrite(this, field, *value))
        return;
    // Unlike the readers, no monitor start follows a write.
    run([&](PanelChannel &channel) { WeldMemoryExchange(channel).WriteCounter(counter, *value); });
}

void VinculumMemoryPage::SpeedButton2Click()
{
    writeCounter(WeldCounter::WritePointer, ui_->Edit12, QStringLiteral("Wskaznik zapisu"));
}

void VinculumMemoryPage::SpeedButton6Click()
{
    writeCounter(WeldCounter::WeldsMade, ui_->Edit13, QStringLiteral("Liczba wykonanych zgrzewów"));
}

void VinculumMemoryPage::SpeedButton8Click()
{
    writeCounter(WeldCounter::WeldCounter, ui_->Edit14, QStringLiteral("Licznik zgrzewów"));
}

void VinculumMemoryPage::Button26Click()
{
    // true locks the EEPROM writes; Button27 passes false to unlock them.
    if (run([](PanelChannel &channel) { WeldMemoryExchange(channel).LockEepromWrites(true); }))
        context().startMonitor();
}

void VinculumMemoryPage::Button27Click()
{
    if (run([](PanelChannel &channel) { WeldMemoryExchange(channel).LockEepromWrites(false); }))
        context().startMonitor();
}

void VinculumMemoryPage::BitBtn1Click()
{
    // The argument selects EEPROM 0; BitBtn2 tests EEPROM 1.
    if (run([](PanelChannel &channel) { WeldMemoryExchange(channel).TestMemory(0); }))
        context().startMonitor();
}

void VinculumMemoryPage::BitBtn2Click()
{
    if (run([](PanelChannel &channel) { WeldMemoryExchange(channel).TestMemory(1); }))
        context().startMonitor();
}

// ---------------------------------------------------------------------------
// Presence and measurement series

void VinculumMemoryPage::Button5Click()
{
    // Runs without a busy check and without starting the monitor.
    run([](PanelChannel &channel) { ServiceChecksExchange(channel).CheckPresence(); });
}

void VinculumMemoryPage::BPobierzDanePomiaroweClick()
{
    if (context().busy())
        return;
    // Uses the same weld number edit as the dump buttons.
    const std::optional<int> weld = entry(ui_->Edit1, WeldNumberField, FourDigitMax);
    if (!weld)
        return;
    // whole stays false unless DownloadSeries returns true.
    bool whole = false;
    if (!run([&](PanelChannel &channel) {
            whole = ServiceChecksExchange(channel).DownloadSeries(*weld);
        }))
        return;
    context().startMonitor();
    // A weld whose series did not all come stays chosen, to be asked again.
    if (whole && ui_->CheckBox3->isChecked())
        ui_->Edit1->setText(QString::number(*weld + 1));
}

// ---------------------------------------------------------------------------
// USB host chip

void VinculumMemoryPage::WyslilPolecenieDoVinculum(int tag)
{
    if (context().busy())
        return;
    // The text is read for every tag, but only tag 4 sends it; tags 1 to 3 use fixed commands
    // built in PassthroughFrame.
    const QString text = ui_->Edit47->text();
    if (tag == 4) {
        if (const std::optional<QString> problem =
                Vinculum::TextProblem(text, Vinculum::ChipTextLimit)) {
            // Checked before any exchange, so for tag 4 PassthroughFrame only receives at most
            // ChipTextLimit printable ASCII characters.
            showInformation(this, *problem);
            ui_->Edit47->setFocus();
            return;
        }
    }
    run([&](PanelChannel &channel) { VinculumExchange(channel).Passthrough(tag, text); });
}

void VinculumMemoryPage::BB_VNCL_DATAREQ_OnClick(int tag)
{
    // No busy check for the line buttons; the tag goes into byte 6 of the frame.
    run([tag](PanelChannel &channel) { VinculumExchange(channel).SetDataReq(tag); });
}

void VinculumMemoryPage::BBVNCL_CTS_OnClick(int tag)
{
    run([tag](PanelChannel &channel) { VinculumExchange(channel).SetCts(tag); });
}

void VinculumMemoryPage::SBTrackingOnClick(int tag)
{
    // Only the two states.
    if (tag != 0 && tag != 1)
        return;
    // Tag 1 switches the debug port on, tag 0 off.
    run([tag](PanelChannel &channel) { VinculumExchange(channel).SetDebugPort(tag == 1); });
}
