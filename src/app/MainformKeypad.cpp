/*
 * Adapts the main window to the KeypadHost interface. MainWindowKeypadHost wraps a TMForm in a
 * MainWindowHost, whose overrides pass on the form's serial session, exchange lock, status timer
 * and service panel opener.
 */
#include "app/MainformKeypad.h"

#include "app/Mainform.h"
#include "link/Klawiatura.h"
#include "link/LinkSession.h"

namespace {

class MainWindowHost final : public KeypadHost {
public:
    explicit MainWindowHost(TMForm &form) : form_(form) {}
    LinkSession KeySession() override { return form_.WelderSerialSession(); }
    ExchangeLock &Exchanges() override { return form_.exchangeLock(); }
    QTimer &StatusTimer() override { return *form_.TimerStatusPolaczenia; }
    void OpenServicePanel() override { form_.SBPanelSerwisowyClick(); }

private:
    // Held by reference, so the form must outlive the host.
    TMForm &form_;
};

} // namespace

std::unique_ptr<KeypadHost> MainWindowKeypadHost(TMForm &form)
{
    return std::make_unique<MainWindowHost>(form);
}
