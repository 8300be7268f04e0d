#include "service/PanelSerwis.h"

#include "dialogs/OknoPodgladu.h"
#include "link/CommPort.h"
#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "platform/AccessibleTabs.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "service/AdcPage.h"
#include "service/AdvancedPage.h"
#include "service/BarcodesPage.h"
#include "service/HidPage.h"
#include "service/IdentificationPage.h"
#include "service/OwnerPage.h"
#include "service/PanelLink.h"
#include "service/PidExchange.h"
#include "service/PidPage.h"
#include "service/ServiceSettingsPage.h"
#include "service/TriacPage.h"
#include "service/VinculumMemoryPage.h"
#include "service/VoicePage.h"
#include "texts/ControlTexts.h"
#include "util/Cp1250.h"

#include "ui_PanelSerwis.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

WindowPointer<TPanelSerwisowy> PanelSerwisowy;

namespace {

const QColor kToolBarColour(Qt::yellow);

QTimer *makeTimer(QObject *owner, const char *name, int interval, bool enabled)
{
    auto *t = new QTimer(owner);
    t->setObjectName(QLatin1String(name));
    t->setInterval(interval);
    if (enabled)
        t->start();
    return t;
}

} // namespace

// What the pages get of the panel, and the timers its exchanges stop.
class TPanelSerwisowy::Context final : public ServicePanelContext, public PanelTimers {
public:
    explicit Context(TPanelSerwisowy &panel) : panel_(panel) {}
    bool runExchange(const std::function<void(PanelChannel &)> &work,
                     const std::function<void()> &onLinkError) override
    {
        return panel_.runExchange(work, onLinkError);
    }
    bool busy() const override { return panel_.Busy(); }
    void showProgress() override { panel_.host_->showProgressWindow(); }
    void closeProgress() override { panel_.host_->closeProgressWindow(); }
    void reportLinkError() override { panel_.linkFailed({}); }
    bool writeAtOnce(const std::function<void(LinkSession &)> &write,
                     const std::function<void()> &onLinkError) override
    {
        return panel_.writeAtOnce(write, onLinkError);
    }
    void appendLog(const QString &line) override { panel_.Memo1->appendPlainText(line); }
    QString logText() const override { return panel_.Memo1->toPlainText(); }
    void clearLog() override { panel_.Memo1->clear(); }
    bool technicianMode() const override { return panel_.host_->technicianMode(); }
    void stopMonitor() override { panel_.TMonitorRS232->stop(); }
    void startMonitor() override
    {
        // A panel closed meanwhile keeps its monitor off.
        if (panel_.isVisible())
            panel_.TMonitorRS232->start();
    }
    int configRegister() const override { return panel_.host_->configRegister(); }
    void setConfigRegister(int word) override { panel_.host_->setConfigRegister(word); }
    int readConfigRegister() override
    {
        // Inside an exchange the read lets the windows work as its channel does.
        return panel_.host_->readConfigRegister(panel_.running_ ? panel_.running_->idleHook()
                                                                : std::function<void(int)>());
    }
    void showPage(ServicePage page) override { panel_.showPage(page); }

    void stopTimer(PanelTimer timer) override
    {
        switch (timer) {
        case PanelTimer::Monitor:
            stopMonitor();
            break;
        case PanelTimer::Usart:
            panel_.host_->stopLineMonitor();
            break;
        case PanelTimer::Timer2: // a technician page's timer: that page stops it
        case PanelTimer::None:
            break;
        }
    }
    void enableMonitor() override { startMonitor(); }

private:
    TPanelSerwisowy &panel_;
};

TPanelSerwisowy::TPanelSerwisowy(std::unique_ptr<PanelHost> host, QWidget *parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::PanelSerwisowy>()),
      host_(std::move(host)), context_(std::make_unique<Context>(*this))
{
    ui_->setupUi(this);
    PageControl1 = ui_->PageControl1;
    // Pages hidden without technician mode are no tabs to a screen reader.
    LeaveHiddenTabsOut(PageControl1->tabBar());
    Memo1 = ui_->Memo1;
    ToolBar1 = ui_->ToolBar1;

    QPalette yellow = ToolBar1->palette();
    yellow.setColor(QPalette::Window, kToolBarColour);
    ToolBar1->setPalette(yellow);
    ui_->SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));

    TMonitorRS232 = makeTimer(this, "TMonitorRS232", 1, false);
    AutoSystemClockRefresh = makeTimer(this, "AutoSystemClockRefresh", 300, false);
    connect(TMonitorRS232, &QTimer::timeout, this, &TPanelSerwisowy::TMonitorRS232Timer);

    // While a panel exchange runs the pages and the tool bar wait. The tabs
    // can still be changed, so a weld's STOP on its page stays in reach; a
    // page opened meanwhile is not read.
    panelLock_.setCommands({ToolBar1});
    // The main window's exchanges keep them off as well, so that the panel's
    // commands are plainly out of reach while a download or a report runs.
    host_->exchangeLock().addCommand(ToolBar1);

    // Tool bar.
    connect(ui_->SpeedButton1, &QToolButton::clicked, this, &TPanelSerwisowy::SpeedButton1Click);
    connect(ui_->SpeedButton57, &QToolButton::clicked, this, &TPanelSerwisowy::SpeedButton57Click);
    connect(ui_->BitBtn9, &QPushButton::clicked, this, &TPanelSerwisowy::BitBtn9Click);
    connect(ui_->BitBtn8, &QPushButton::clicked, this, &TPanelSerwisowy::BitBtn8Click);
    connect(ui_->SpeedButton60, &QToolButton::clicked, this, &TPanelSerwisowy::SpeedButton60Click);
    for (QToolButton *b : {ui_->SpeedButton42, ui_->SpeedButton41})
        connect(b, &QToolButton::clicked, this,
                [this, b] { RozpocznijKalibracje(b->property("Tag").toInt()); });
    connect(PageControl1, &QTabWidget::currentChanged, this, &TPanelSerwisowy::PageControl1Change);

    addPages();
    setTechnicianMode(host_->technicianMode());

    if (!PanelSerwisowy.existing())
        PanelSerwisowy = this;
    FormCreate();
}

// One line a page: the tab it fills and the page. A tab without a line
// stays an empty placeholder.
void TPanelSerwisowy::addPages()
{
    addPage<AdcPage>(ServicePage::Adc);

    addPage<TriacPage>(ServicePage::Triac);

    addPage<ServiceSettingsPage>(ServicePage::ServiceSettings);

    addPage<IdentificationPage>(ServicePage::IdentificationData);

    addPage<OwnerPage>(ServicePage::OwnerData);

    addPage<AdvancedPage>(ServicePage::Advanced);

    addPage<PidPage>(ServicePage::Pid);

    addPage<VoicePage>(ServicePage::VoiceMessages);

    addPage<HidPage>(ServicePage::Hid);

    addPage<VinculumMemoryPage>(ServicePage::VinculumMemory);

    addPage<BarcodesPage>(ServicePage::Barcodes);
}

ServicePanelContext &TPanelSerwisowy::pageContext()
{
    return *context_;
}

void TPanelSerwisowy::installPage(ServicePage tabPage, ServicePanelPage *page)
{
    QWidget *sheet = tab(tabPage);
    // A page put into a filled tab takes the place of the one there.
    delete pages_[size_t(tabPage)];
    auto *layout = qobject_cast<QVBoxLayout *>(sheet->layout());
    if (!layout) {
        layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(page);
    pages_[size_t(tabPage)] = page;
    for (QObject *control : page->lockedWhileBusy()) {
        panelLock_.addCommand(control);
        host_->exchangeLock().addCommand(control);
    }
    page->selectedWeldChanged(selectedWeld_);
}

QWidget *TPanelSerwisowy::tab(ServicePage page) const
{
    return PageControl1->widget(int(page));
}

ServicePanelPage *TPanelSerwisowy::page(ServicePage page) const
{
    return pages_[size_t(page)];
}

TPanelSerwisowy::~TPanelSerwisowy()
{
    if (PanelSerwisowy == this)
        PanelSerwisowy = nullptr;
}

bool TPanelSerwisowy::Busy() const
{
    return panelLock_.active() || host_->exchangeLock().active();
}

void TPanelSerwisowy::setTechnicianMode(bool on)
{
    technicianMode_ = on;
    Memo1->setVisible(on);
    // Without technician mode only the identification and owner pages show.
    // A hidden page is disabled too: Ctrl+Tab and the wheel skip it, and its
    // controls can't be used even when something makes it current.
    for (int k = 0; k < ServicePageCount; ++k) {
        const bool reachable = pageReachable(ServicePage(k));
        PageControl1->setTabVisible(k, reachable);
        PageControl1->setTabEnabled(k, reachable);
    }
    if (!pageReachable(ServicePage(PageControl1->currentIndex())))
        showPage(ServicePage::IdentificationData);
    if (!on)
        setWindowState(Qt::WindowNoState);
    ToolBar1->setVisible(on);
}

bool TPanelSerwisowy::pageReachable(ServicePage page) const
{
    return technicianMode_ || page == ServicePage::IdentificationData
           || page == ServicePage::OwnerData;
}

void TPanelSerwisowy::showPage(ServicePage page)
{
    if (!pageReachable(page))
        return;
    // Not a page change of the user's: the page is not read.
    const QSignalBlocker quiet(PageControl1);
    PageControl1->setCurrentIndex(int(page));
}

void TPanelSerwisowy::setSelectedWeld(const QString &weldNumber)
{
    selectedWeld_ = weldNumber;
    for (ServicePanelPage *p : pages_)
        if (p)
            p->selectedWeldChanged(weldNumber);
}

// ---------------------------------------------------------------------------
// Window events

void TPanelSerwisowy::FormCreate()
{
    // Technicians get a window of their own size, opened maximised; others a
    // dialog beside the main window.
    if (host_->technicianMode()) {
        setWindowFlags(Qt::Window);
        setWindowState(Qt::WindowMaximized);
    } else {
        setWindowFlags(Qt::Dialog);
    }
}

void TPanelSerwisowy::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TPanelSerwisowy::hideEvent(QHideEvent *event)
{
    // Closed while its exchange waits for the welder: the pages end their
    // work once it is over, when they can talk to the welder again.
    if (!event->spontaneous()) {
        if (running_)
            closedWhileRunning_ = true;
        else
            FormClose();
    }
    QWidget::hideEvent(event);
}

void TPanelSerwisowy::FormShow()
{
    TMonitorRS232->start();
    AutoSystemClockRefresh->start();
    tellPages(&ServicePanelPage::panelOpened);
    host_->stopLineMonitor();
    // A page whose work still runs on the welder (a weld) comes back with
    // its stop at hand.
    ServicePanelPage *running =
        host_->technicianMode() ? pageRunning(WelderActivity::None) : nullptr;
    const auto k = std::find(pages_.begin(), pages_.end(), running);
    showPage(running ? ServicePage(k - pages_.begin()) : ServicePage::IdentificationData);
}

void TPanelSerwisowy::closeEvent(QCloseEvent *event)
{
    // Closed, the panel would leave the weld running with its STOP out of
    // reach: the user chooses to stop it, to let it run, or to stay.
    ServicePanelPage *weld = pageRunning(WelderActivity::RemoteWeld);
    if (weld && weld->welderActivityOnceClosed() == WelderActivity::RemoteWeld) {
        switch (prompts().ask(this, Prompt::Kind::Warning, uiText(TxtStopWeldBeforeClosing),
                              Prompt::Yes | Prompt::No | Prompt::Cancel, Prompt::Cancel)) {
        case Prompt::Yes:
            weld->stopWelderActivity();
            break;
        case Prompt::No:
            break;
        default:
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}

void TPanelSerwisowy::FormClose()
{
    tellPages(&ServicePanelPage::panelClosed);
    TMonitorRS232->stop();
    AutoSystemClockRefresh->stop();
    host_->startLineMonitor();
}

bool TPanelSerwisowy::runExchange(const std::function<void(PanelChannel &)> &work,
                                  const std::function<void()> &onLinkError)
{
    if (Busy())
        return false;
    bool failed = false;
    {
        ExchangeGuard panelGuard(panelLock_);
        ExchangeGuard mainGuard(host_->exchangeLock());
        LinkSession session = host_->welderSession();
        const std::unique_ptr<ExchangeProgress> progress =
            host_->exchangeProgress([this](const QString &line) { Memo1->appendPlainText(line); });
        // The channel keeps the windows working while it waits for the welder.
        PanelChannel channel(session, *progress, *context_, PanelReplyLine);
        // A long wait shows the progress window, whose cancel ends it.
        bool progressShown = false;
        channel.setLongWaitHook([this, &progressShown] {
            progressShown = true;
            host_->showProgressWindow();
        });
        running_ = &channel;
        try {
            work(channel);
        } catch (const ECommError &) {
            failed = true;
        }
        running_ = nullptr;
        if (progressShown)
            host_->closeProgressWindow();
    }
    if (std::exchange(closedWhileRunning_, false) && isHidden())
        FormClose();
    if (failed)
        linkFailed(onLinkError);
    return true;
}

void TPanelSerwisowy::linkFailed(const std::function<void()> &onLinkError)
{
    host_->closeProgressWindow();
    tellPages(&ServicePanelPage::welderLinkLost);
    if (onLinkError)
        onLinkError();
    // The reconnect.
    host_->startWelderSearch();
}

bool TPanelSerwisowy::writeAtOnce(const std::function<void(LinkSession &)> &write,
                                  const std::function<void()> &onLinkError)
{
    try {
        LinkSession session = host_->welderSession();
        write(session);
        // What answers this frame comes after the reply the running exchange
        // waits for: that exchange logs it rather than take it as a reply.
        if (running_)
            running_->interrupt();
        return true;
    } catch (const ECommError &) {
        // A running exchange meets the failure itself and starts the search.
        if (Busy()) {
            tellPages(&ServicePanelPage::welderLinkLost);
            if (onLinkError)
                onLinkError();
        } else {
            linkFailed(onLinkError);
        }
        return false;
    }
}

void TPanelSerwisowy::welderSearchStarted()
{
    tellPages(&ServicePanelPage::welderLinkLost);
}

ServicePanelPage *TPanelSerwisowy::pageRunning(WelderActivity activity) const
{
    for (ServicePanelPage *p : pages_)
        if (p && p->welderActivity() != WelderActivity::None
            && (activity == WelderActivity::None || p->welderActivity() == activity))
            return p;
    return nullptr;
}

WelderActivity TPanelSerwisowy::welderActivity() const
{
    if (const ServicePanelPage *p = pageRunning(WelderActivity::None))
        return p->welderActivity();
    // The calibration and the register preview end on the welder's side:
    // they run while its lines keep coming.
    if (toolBarActivity_ != WelderActivity::None
        && Clock::source().ticks() - welderLinesAt_ < quint64(ToolBarActivityQuietMs))
        return toolBarActivity_;
    return WelderActivity::None;
}

void TPanelSerwisowy::welderLinesArrived()
{
    welderLinesAt_ = Clock::source().ticks();
}

void TPanelSerwisowy::tellPages(void (ServicePanelPage::*event)())
{
    for (ServicePanelPage *p : pages_)
        if (p)
            (p->*event)();
}

void TPanelSerwisowy::PageControl1Change(int index)
{
    // Only the user's change to a page reads it: not a page that becomes
    // current while the panel is hidden or its tabs are set.
    if (index < 0 || index >= ServicePageCount)
        return;
    // A hidden page made current another way (an accessibility tool's press
    // on its tab) goes back to the identification page.
    if (!pageReachable(ServicePage(index))) {
        showPage(ServicePage::IdentificationData);
        return;
    }
    if (!isVisible() || Busy())
        return;
    if (ServicePanelPage *p = pages_[size_t(index)])
        p->pageShown();
}

// ---------------------------------------------------------------------------
// Tool bar

void TPanelSerwisowy::SpeedButton1Click()
{
    Memo1->clear();
}

void TPanelSerwisowy::SpeedButton57Click()
{
    host_->showKeypad();
}

void TPanelSerwisowy::BitBtn9Click()
{
    TMonitorRS232->start();
}

void TPanelSerwisowy::BitBtn8Click()
{
    TMonitorRS232->stop();
}

void TPanelSerwisowy::SpeedButton60Click()
{
    if (FOknoPodgladu)
        FOknoPodgladu->ShowLogFile();
}

void TPanelSerwisowy::RozpocznijKalibracje(int tag)
{
    if (runExchange(
            [tag](PanelChannel &channel) {
                PidExchange(channel).StartCalibration(CalibrationStart(tag));
            },
            {})) {
        toolBarActivity_ = tag == 1 ? WelderActivity::Calibration : WelderActivity::RegisterPreview;
        welderLinesAt_ = Clock::source().ticks();
    }
}

// ---------------------------------------------------------------------------
// The RS232 monitor

void TPanelSerwisowy::TMonitorRS232Timer()
{
    // The monitor must not take the reply of a running exchange.
    if (!host_->welderConnected() || Busy())
        return;
    try {
        LinkSession session = host_->welderSession();
        WelderLink &link = session.link();
        const int waiting = link.BytesAvailable();
        if (waiting <= 0) {
            host_->setTextStreamActive(false);
            return;
        }
        host_->setTextStreamActive(true);
        QByteArray buffer(qMin(waiting, 10000), Qt::Uninitialized);
        const int n = link.Read(buffer.data(), int(buffer.size()));
        if (n <= 0)
            return;
        welderLinesAt_ = Clock::source().ticks();
        for (const QByteArray &line : MonitorPendingText.feed(QByteArrayView(buffer).first(n)))
            Memo1->appendPlainText(Cp1250::decode(line));
    } catch (const ECommError &) {
        // The monitor says nothing of link errors: the next command will.
    }
}
