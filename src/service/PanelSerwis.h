#pragma once
// The service panel: the technicians' window. It keeps the tool bar, the
// log, the RS232 monitor and the one exchange at a time; each tab is a page
// of its own (ServicePanelPage), which the panel adds in addPages() and
// reaches only through the page's virtual calls. Without technician mode
// only the identification and owner pages are shown.
//
// One exchange at a time: while a panel command talks to the welder (the
// windows work meanwhile), the pages and the tool bar are disabled (not the
// tabs: a weld's STOP stays in reach), the other panel commands and timers
// return at once, and the main window's exchange commands wait too. The panel also
// waits while one of the main window's exchanges runs.
//
// The panel reaches the main window only through the PanelHost it is given.

#include "platform/WindowPointer.h"
#include "service/PanelEntries.h"
#include "service/PanelHost.h"
#include "service/ServicePanelContext.h"
#include "transfers/ExchangeGuard.h"

#include <QByteArray>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class PanelChannel;
class QFrame;
class QPlainTextEdit;
class QTabWidget;
class QTimer;
class ServicePanelPage;
namespace Ui {
class PanelSerwisowy;
}

class TPanelSerwisowy : public QWidget {
    Q_OBJECT
public:
    explicit TPanelSerwisowy(std::unique_ptr<PanelHost> host, QWidget *parent = nullptr);
    ~TPanelSerwisowy() override;

    // ---- What the main window calls ----
    // Shows the technician pages, the tool bar and the log, or hides them.
    void setTechnicianMode(bool on);
    // Makes `page` the current tab (its pageShown runs only on the user's change).
    void showPage(ServicePage page);
    // The weld selected in the main window's table, for the pages that work
    // on stored welds; kept for a page added later.
    void setSelectedWeld(const QString &weldNumber);
    QString selectedWeld() const { return selectedWeld_; }
    // A welder search starts (also after a link error): what a page keeps
    // sending to the welder stops.
    void welderSearchStarted();
    // What the panel has the welder send on its own now (a remote weld, a
    // calibration, ...): the main window starts no transfer meanwhile.
    WelderActivity welderActivity() const;
    // The welder's lines came in through the main window's monitor (the
    // panel's own is off while the panel is closed).
    void welderLinesArrived();
    // How long the welder must have been quiet after a calibration or a
    // register preview was started before they count as ended.
    static constexpr int ToolBarActivityQuietMs = 5000;

    // Puts a new Page into `tab` (a placeholder until then) and returns it.
    // addPages() calls it, one line a page.
    template <typename Page> Page *addPage(ServicePage tab)
    {
        auto *p = new Page(pageContext());
        installPage(tab, p);
        return p;
    }

    // The page in `page`'s tab (null while that tab is a placeholder).
    ServicePanelPage *page(ServicePage page) const;
    template <typename Page> Page *page() const
    {
        for (ServicePanelPage *p : pages_)
            if (auto *typed = qobject_cast<Page *>(p))
                return typed;
        return nullptr;
    }

    // ---- Controls ----
    QTabWidget *PageControl1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr; // the panel log
    QFrame *ToolBar1 = nullptr;

    // ---- Timers ----
    QTimer *TMonitorRS232 = nullptr;          // 1 ms, the RS232 monitor
    QTimer *AutoSystemClockRefresh = nullptr; // 300 ms, while the panel is shown

    // The panel's own last reply line.
    QByteArray PanelReplyLine;
    // Bytes the monitor has received but not yet cut into lines.
    PanelEntries::MonitorText MonitorPendingText;

    // True while a panel exchange or one of the main window's runs.
    bool Busy() const;

    // ---- Window events ----
    void FormCreate();
    void FormShow();
    void FormClose();
    void PageControl1Change(int index);

    // ---- Tool bar ----
    void SpeedButton1Click();  // clear the log
    void SpeedButton57Click(); // the remote keypad
    void BitBtn9Click();       // "Usart START"
    void BitBtn8Click();       // "Usart PAUSE"
    void SpeedButton60Click(); // "Pokaż log"
    // "Rozpocznij kalibrację" (Tag 1), "Uruchom podgląd rejestrów" (Tag 2).
    void RozpocznijKalibracje(int tag);

    // The RS232 monitor: the welder's unsolicited lines into the log.
    void TMonitorRS232Timer();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    class Context;
    friend class Context;

    // The pages, one line each (ServicePanel pages: ARCHITECTURE.md).
    void addPages();
    void installPage(ServicePage tab, ServicePanelPage *page);
    // False for a page technician mode hides while it is off.
    bool pageReachable(ServicePage page) const;
    ServicePanelContext &pageContext();
    QWidget *tab(ServicePage page) const;
    bool runExchange(const std::function<void(PanelChannel &)> &work,
                     const std::function<void()> &onLinkError);
    void linkFailed(const std::function<void()> &onLinkError);
    bool writeAtOnce(const std::function<void(LinkSession &)> &write,
                     const std::function<void()> &onLinkError);
    ServicePanelPage *pageRunning(WelderActivity activity) const;
    void tellPages(void (ServicePanelPage::*event)());

    std::unique_ptr<Ui::PanelSerwisowy> ui_;
    std::unique_ptr<PanelHost> host_;
    std::unique_ptr<Context> context_;
    ExchangeLock panelLock_;
    PanelChannel *running_ = nullptr; // the channel of the exchange that runs
    bool closedWhileRunning_ = false;
    std::array<ServicePanelPage *, ServicePageCount> pages_{};
    QString selectedWeld_;
    bool technicianMode_ = false;
    // The tool bar's calibration or register preview, and when the welder's
    // lines last came in since.
    WelderActivity toolBarActivity_ = WelderActivity::None;
    quint64 welderLinesAt_ = 0;
};

// The program's service panel (null until created).
extern WindowPointer<TPanelSerwisowy> PanelSerwisowy;
