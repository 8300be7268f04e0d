#pragma once
// What the service panel needs of the window that makes it (the main
// window, app/ServicePanelHost.h): the welder's connection and session, the
// one exchange lock, the configuration register, the welder search, the
// main window's own line monitor, the shared progress window and the remote
// keypad. The panel sees nothing else of it.

#include <QString>
#include <functional>
#include <memory>

class ExchangeLock;
class ExchangeProgress;
class LinkSession;

class PanelHost {
public:
    virtual ~PanelHost() = default;

    virtual bool technicianMode() const = 0;
    virtual bool welderConnected() const = 0;
    // The lock every exchange with the welder takes, the main window's too.
    virtual ExchangeLock &exchangeLock() = 0;
    virtual LinkSession welderSession() = 0;
    // Starts the welder search (after a link error).
    virtual void startWelderSearch() = 0;

    // The configuration register as last read or written.
    virtual int configRegister() const = 0;
    virtual void setConfigRegister(int word) = 0;
    // Reads the register from the welder; the connection-status display
    // pauses meanwhile and runs again afterwards; `idle` runs in the read's
    // waits (a panel exchange's windows working). 0 when it was read.
    virtual int readConfigRegister(const std::function<void(int spareMs)> &idle) = 0;

    // Whether the welder's unsolicited text is streaming in (the monitor
    // tells the main window, which keeps some commands off meanwhile).
    virtual void setTextStreamActive(bool active) = 0;
    // The main window's own monitor of the link, off while the panel's runs.
    virtual void stopLineMonitor() = 0;
    virtual void startLineMonitor() = 0;

    // Shows the remote keypad, not modal.
    virtual void showKeypad() = 0;

    // The shared progress window: shown for a long exchange (the windows
    // do their work once), closed when it is open.
    virtual void showProgressWindow() = 0;
    virtual void closeProgressWindow() = 0;
    // What a panel exchange reports to: the progress window's activity and
    // no-reply display, the log lines to `log`. Its stopRequested() lets the
    // windows work each time it is called and is true once the user pressed
    // the cancel of the progress window while that is shown.
    virtual std::unique_ptr<ExchangeProgress>
    exchangeProgress(std::function<void(const QString &line)> log) = 0;
};
