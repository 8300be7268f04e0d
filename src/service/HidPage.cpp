/*
 * Drives the HID device module directly, and every outcome becomes a line in the console memo. The
 * two lamps are repainted from the read thread's atomic flags: on each 100 ms tick while the page
 * is shown, on construction, and after find, open and close. device() can be null, so every
 * handler checks it first.
 */
#include "service/HidPage.h"

#include "link/HIDDevice.h"
#include "link/HIDThread.h"
#include "platform/Prompts.h"
#include "service/PanelCommands.h"
#include "service/VinculumFrames.h"

#include "ui_HidPage.h"

#include <QTimer>

using namespace Vinculum;

namespace {

void paintLamp(QLabel *lamp, bool on)
{
    QPalette p = lamp->palette();
    // The "lit" property records the lamp's state apart from its colour.
    p.setColor(QPalette::Window, on ? QColor(Qt::green) : QColor(Qt::red)); // lime / red
    lamp->setPalette(p);
    lamp->setProperty("lit", on);
}

} // namespace

HidPage::HidPage(ServicePanelContext &context, QWidget *parent)
    : ServicePanelPage(context, parent), ui_(std::make_unique<Ui::HidPage>())
{
    ui_->setupUi(this);
    connect(ui_->Button31, &QPushButton::clicked, this, &HidPage::Button31Click);
    connect(ui_->Button35, &QPushButton::clicked, this, &HidPage::Button35Click);
    connect(ui_->Button36, &QPushButton::clicked, this, &HidPage::Button36Click);
    connect(ui_->Button33, &QPushButton::clicked, this, &HidPage::Button33Click);
    connect(ui_->Button37, &QPushButton::clicked, this, &HidPage::Button37Click);
    connect(ui_->Button32, &QPushButton::clicked, this, &HidPage::Button32Click);

    HidThreadStatusChecker = new QTimer(this);
    HidThreadStatusChecker->setObjectName(QStringLiteral("HidThreadStatusChecker"));
    HidThreadStatusChecker->setInterval(LampIntervalMs);
    connect(HidThreadStatusChecker, &QTimer::timeout, this, &HidPage::HidThreadStatusCheckerTimer);
    // Painting once here means the lamps show a state before the timer's first tick.
    HidThreadStatusCheckerTimer();
}

HidPage::~HidPage() = default;

THID_Device *HidPage::device()
{
    return HID_Device;
}

void HidPage::console(const QString &line)
{
    ui_->Console_Memo->appendPlainText(line);
}

void HidPage::showEvent(QShowEvent *event)
{
    // Repainting on show keeps stale lamps from staying up until the first tick.
    HidThreadStatusCheckerTimer();
    HidThreadStatusChecker->start();
    ServicePanelPage::showEvent(event);
}

void HidPage::hideEvent(QHideEvent *event)
{
    HidThreadStatusChecker->stop();
    ServicePanelPage::hideEvent(event);
}

void HidPage::HidThreadStatusCheckerTimer()
{
    const HID_Read_Thread *thread = device() ? device()->ReadThread() : nullptr;
    // With no device or no read thread, both lamps are red.
    paintLamp(ui_->SReadThreadWorkingTicker, thread && thread->ThreadIdle.load());
    paintLamp(ui_->SInReportHasData, thread && thread->ThreadHasData.load());
}

void HidPage::Button31Click()
{
    THID_Device *hid = device();
    if (!hid) {
        console(QString::fromUtf8(NoHidDeviceLine));
        return;
    }
    // FindDevice's result is used only for the pipe line when it is not negative; whether a device
    // was found comes from DeviceFound.
    const int opened = hid->FindDevice();
    if (!hid->DeviceFound()) {
        console(QString::fromUtf8(NoHidDeviceLine));
        return;
    }
    console(QString::fromLocal8Bit(hid->DevicePath()));
    if (opened >= 0)
        console(OpenPipeLine(opened));
    HidThreadStatusCheckerTimer();
}

void HidPage::Button35Click()
{
    THID_Device *hid = device();
    // A missing device is reported as result 2, the same line as a failed open, but system error
    // text is added only when a device exists.
    const int result = hid ? hid->OpenPipe() : 2;
    console(OpenPipeLine(result));
    // Why the system refused (without the udev rule: no access).
    if (hid && (result == 2 || result == 3))
        console(qt_error_string(int(result == 2 ? hid->ReadOpenError : hid->WriteOpenError)));
    HidThreadStatusCheckerTimer();
}

void HidPage::Button36Click()
{
    if (THID_Device *hid = device())
        hid->ClosePipe();
    HidThreadStatusCheckerTimer();
}

void HidPage::write(const QByteArray &bytes)
{
    // With no device, written stays 0, so the console reports that 0 bytes were sent.
    int written = 0;
    if (THID_Device *hid = device())
        hid->Write(bytes.constData(), int(bytes.size()), &written);
    console(SentLine(written));
}

void HidPage::Button33Click()
{
    const QString text = ui_->EStringToSend->text();
    // A refused text is not written: the reason is shown and the focus goes back to the field.
    // Accepted text goes out as Latin-1 bytes.
    if (const std::optional<QString> problem = TextProblem(text, HidTextLimit)) {
        showInformation(this, *problem);
        ui_->EStringToSend->setFocus();
        return;
    }
    write(text.toLatin1());
}

void HidPage::Button37Click()
{
    // Sent as it stands: no CRC, no cipher.
    const CommandFrame frame = PanelCommandFrame(PanelCommand::Button37Click);
    // Exactly CommandFrameSize bytes of the Button37Click template go out as one report.
    write(QByteArray(reinterpret_cast<const char *>(frame.data()), CommandFrameSize));
}

void HidPage::Button32Click()
{
    ui_->Console_Memo->clear();
}
