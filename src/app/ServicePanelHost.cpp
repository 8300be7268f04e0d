#include "app/ServicePanelHost.h"

#include "app/ExchangeWindows.h"
#include "app/Mainform.h"
#include "link/Klawiatura.h"
#include "link/LinkInputWatch.h"
#include "link/LinkSession.h"
#include "transfers/PobieranieDanych.h"

#include <QApplication>

#include <QTimer>

bool MainWindowPanelHost::technicianMode() const
{
    return form_.TechnicianMode;
}

bool MainWindowPanelHost::welderConnected() const
{
    return form_.WelderConnected;
}

ExchangeLock &MainWindowPanelHost::exchangeLock()
{
    return form_.exchangeLock();
}

LinkSession MainWindowPanelHost::welderSession()
{
    return form_.WelderSession();
}

void MainWindowPanelHost::startWelderSearch()
{
    // Whatever the search finds (nothing, when its question is cancelled),
    // the link that failed no longer counts as connected.
    form_.NoteLinkLost();
    form_.SBWyszukajZgrzewarkeClick();
}

int MainWindowPanelHost::configRegister() const
{
    return form_.WelderConfigRegister;
}

void MainWindowPanelHost::setConfigRegister(int word)
{
    form_.WelderConfigRegister = word;
}

int MainWindowPanelHost::readConfigRegister(const std::function<void(int spareMs)> &idle)
{
    // The read stops the connection-status display; it runs again afterwards.
    const bool statusRan = form_.TimerStatusPolaczenia->isActive();
    const int result = [&] {
        const TMForm::StatusHold hold(form_);
        return form_.ReadWelderConfigRegister(idle);
    }();
    if (statusRan)
        form_.TimerStatusPolaczenia->start();
    return result;
}

void MainWindowPanelHost::setTextStreamActive(bool active)
{
    form_.TextStreamActive = active;
}

void MainWindowPanelHost::stopLineMonitor()
{
    form_.USART->stop();
}

void MainWindowPanelHost::startLineMonitor()
{
    form_.USART->start();
}

void MainWindowPanelHost::showKeypad()
{
    if (FormKeypad) {
        FormKeypad->show();
        FormKeypad->raise();
    }
}

void MainWindowPanelHost::showProgressWindow()
{
    if (FPobieranieDanych && FPobieranieDanych->isHidden())
        FPobieranieDanych->show();
    QApplication::processEvents();
}

void MainWindowPanelHost::closeProgressWindow()
{
    CloseProgressWindow();
}

namespace {

// The progress window as a panel exchange sees it: the windows keep working
// through the no-reply display too, so a weld's STOP stays in reach.
class PanelExchangeProgress final : public ExchangeProgress {
public:
    explicit PanelExchangeProgress(std::function<void(const QString &line)> log)
        : window_(nullptr, std::move(log), [] {
              // A cancel left from a window closed since does not count.
              return FPobieranieDanych && FPobieranieDanych->isVisible()
                     && FPobieranieDanych->CancelRequested();
          })
    {
    }
    void showActivity(const TextPair &text) override { window_.showActivity(text); }
    void setProgress(int value, int maximum) override { window_.setProgress(value, maximum); }
    bool stopRequested() override { return window_.stopRequested(); }
    void welderNotResponding() override
    {
        if (FPobieranieDanych)
            FPobieranieDanych->SignalWelderNotResponding([] { QApplication::processEvents(); });
    }
    void logLine(const QString &line) override { window_.logLine(line); }

private:
    WindowProgress window_;
};

} // namespace

std::unique_ptr<ExchangeProgress>
MainWindowPanelHost::exchangeProgress(std::function<void(const QString &line)> log)
{
    return std::make_unique<PanelExchangeProgress>(std::move(log));
}
