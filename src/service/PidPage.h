#pragma once
// The PID page: the welder's voltage regulator (written, read, its
// prescaler computed), the prescalers and configuration dump asked for, the
// encryption of the welder's link and its display of the PID parameters
// switched (PidExchange); and the remote weld: start, stop and the
// automatic repetition of the start (RemoteWeldExchange).
//
// The repetition ends on STOP, when its box is unticked, when the panel
// closes, when the link fails or a welder search starts, when a start can't
// be sent and when a value no longer fits at a tick.
//
// A weld started here counts as running (the main window's transfers wait)
// while the repetition is on, and until STOP reached the welder or the weld's
// time, its cooling and the repetition's margin have passed; a STOP that
// could not be sent leaves it running.

#include "service/PidFrames.h"
#include "service/ServicePanelPage.h"

#include <memory>
#include <optional>

class QLineEdit;
class QTimer;
namespace Ui {
class PidPage;
}

class PidPage : public ServicePanelPage {
    Q_OBJECT
public:
    explicit PidPage(ServicePanelContext &context, QWidget *parent = nullptr);
    ~PidPage() override;

    // ---- Regulator PID ----
    void BWyslijPIDClick();    // "Zaprogramuj"
    void BOdczytajPIDClick();  // "Odczytaj "
    void SpeedButton55Click(); // "Oblicz"
    void BPodajProeskaleryClick();
    void BPobierzDaneKonfiguracjiClick();
    void SpeedButton104Click(int tag);       // "Encryption OFF" (1), "Encryption ON" (0)
    void ButtonPrintPIDparamsClick(int tag); // display of the PID parameters on (1), off (0)

    // ---- Zdalny start zgrzewania ----
    void SpeedButton54Click(); // "Zgrzewanie START "
    void SpeedButton51Click(); // "Zgrzew STOP"
    void CheckBox6Click();     // the automatic repetition
    void TAutoStartZgrzTimer();
    void CBNapZgrzZdalnyStartChange(int index);
    void Button30Click(); // "Kopiuj pulpit do schowka"

    QTimer *TAutoStartZgrz = nullptr; // the repetition, off at start

    QList<QObject *> lockedWhileBusy() override;
    void panelClosed() override;
    void welderLinkLost() override;
    WelderActivity welderActivity() const override;
    WelderActivity welderActivityOnceClosed() const override;
    void stopWelderActivity() override;

private:
    // The start's values, or nothing (with the message shown) when one
    // doesn't fit.
    std::optional<Pid::RemoteWeld> remoteWeld();
    // Clears the log and sends the start: false when it could not be sent.
    bool ZdalnyStartZgrzewania(const Pid::RemoteWeld &weld);
    void endRepetition();
    void showBadValue(const Pid::BadField &field);

    std::unique_ptr<Ui::PidPage> ui_;
    // When the last weld started here has surely ended (clock ticks); none
    // after a STOP that reached the welder.
    std::optional<quint64> weldEndsAt_;
};
