#pragma once
// What a page of the service panel gets from the panel: the one way it
// talks to the welder (runExchange, under the panel's lock), the log, the
// technician mode, the configuration register and the panel's pages. A page
// sees neither the main window nor another page.

#include <QString>
#include <functional>

class LinkSession;
class PanelChannel;

// The panel's tabs, in their order.
enum class ServicePage {
    Adc,                // TabSheet1
    Triac,              // TabSheet2
    ServiceSettings,    // TabSheet3
    IdentificationData, // TabSheet4
    OwnerData,          // TabSheet5
    Advanced,           // TabSheet6
    Pid,                // TabSheet7
    VoiceMessages,      // TabSheet8
    Hid,                // TabSheet9
    VinculumMemory,     // TabSheet10
    Barcodes,           // TabSheet11
};
inline constexpr int ServicePageCount = int(ServicePage::Barcodes) + 1;

// What the panel can have the welder do that makes it send lines on its own
// for a while: no transfer of the main window may run meanwhile.
enum class WelderActivity {
    None,
    RemoteWeld,            // the PID page's remote weld (and its repetition)
    Calibration,           // the tool bar's "Rozpocznij kalibrację"
    RegisterPreview,       // the tool bar's "Uruchom podgląd rejestrów"
    ConverterTransmission, // the MCP3425 converter's data transmission
};

class ServicePanelContext {
public:
    virtual ~ServicePanelContext() = default;

    // Runs `work` as the panel's one exchange with the welder: false (and
    // nothing run) while another runs. Meanwhile the pages and the tool bar
    // are disabled and the monitor is off. A link error (ECommError) ends
    // `work`, closes the progress window, runs `onLinkError` and starts the
    // welder search.
    virtual bool runExchange(const std::function<void(PanelChannel &)> &work,
                             const std::function<void()> &onLinkError = {}) = 0;
    // True while an exchange of the panel or of the main window runs: a
    // handler returns at once then, before any question.
    virtual bool busy() const = 0;
    // Shows the progress window for a long exchange (closed with
    // closeProgress, or by a link error). While it shows, its cancel ends the
    // running exchange's waits for the welder.
    virtual void showProgress() = 0;
    virtual void closeProgress() = 0;
    // For an exchange that ran outside runExchange: closes the progress
    // window and starts the welder search.
    virtual void reportLinkError() = 0;

    // For a frame that must always reach the welder (the remote weld's
    // stop): runs `write` on the welder's link at once, while another
    // exchange runs too, without the lock, a drain or a read, so a running
    // exchange keeps its reply. False when the link failed: `onLinkError`
    // runs, then the welder search starts (unless an exchange runs: that one
    // reports it).
    virtual bool writeAtOnce(const std::function<void(LinkSession &)> &write,
                             const std::function<void()> &onLinkError = {}) = 0;

    virtual void appendLog(const QString &line) = 0;
    // The whole log, and emptying it.
    virtual QString logText() const = 0;
    virtual void clearLog() = 0;
    virtual bool technicianMode() const = 0;

    // The RS232 monitor, stopped and started as the panel's commands do.
    virtual void stopMonitor() = 0;
    virtual void startMonitor() = 0;

    // The welder's configuration register: as last read or written, and read
    // anew from the welder (0 when it was read).
    virtual int configRegister() const = 0;
    virtual void setConfigRegister(int word) = 0;
    virtual int readConfigRegister() = 0;

    // Makes `page` the current one without running its pageShown.
    virtual void showPage(ServicePage page) = 0;
};
