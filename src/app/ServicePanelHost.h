/*
 * Presents the main window to the service panel as its host: most calls read or set a form field
 * or pass to a form method.
 */
#pragma once
// The main window as the service panel's host (service/PanelHost.h).

#include "service/PanelHost.h"

class TMForm;

class MainWindowPanelHost final : public PanelHost {
public:
    explicit MainWindowPanelHost(TMForm &form) : form_(form) {}

    bool technicianMode() const override;
    bool welderConnected() const override;
    ExchangeLock &exchangeLock() override;
    LinkSession welderSession() override;
    void startWelderSearch() override;
    int configRegister() const override;
    void setConfigRegister(int word) override;
    // The connection-status timer runs again afterwards only if it ran before.
    int readConfigRegister(const std::function<void(int spareMs)> &idle) override;
    void setTextStreamActive(bool active) override;
    void stopLineMonitor() override;
    void startLineMonitor() override;
    void showKeypad() override;
    void showProgressWindow() override;
    void closeProgressWindow() override;
    std::unique_ptr<ExchangeProgress>
    exchangeProgress(std::function<void(const QString &line)> log) override;

private:
    // Referenced, not owned: the form must outlive this host.
    TMForm &form_;
};
