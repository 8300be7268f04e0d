#pragma once
// The triac page: the triac count by hand or in a downward sweep, the triac
// and power relays, and the resistance measurement's relay, gain and
// calibration. The board presets on the ADC page reach the count through
// TriacPresets.

#include "service/ResistanceExchange.h"
#include "service/ServicePanelPage.h"

#include <QObject>
#include <functional>
#include <memory>

class QSlider;
class QTimer;
namespace Ui {
class TriacPage;
}

// The board presets of the ADC page's "ARM" and "AVR" tabs, handed to the
// triac page of the same panel.
class TriacPresets : public QObject {
    Q_OBJECT
public:
    // The one hub of the panel whose context is `context`.
    static std::shared_ptr<TriacPresets> of(ServicePanelContext &context);

signals:
    // A count from a preset button.
    void countChosen(int count);
    // New range texts; an empty `minimum` keeps Edit4; `apply` sets the range.
    void rangeChosen(const QString &minimum, const QString &maximum, bool apply);
};

// Sends one of the resistance measurement's settings (the buttons on the
// triac and the ADC page send the same frames).
void SendResistanceSetting(ServicePanelContext &context, ResistanceSetting setting, int value = 0);

// Sets `slider` from code: its change handling, guarded by `quiet`, sends nothing.
void SetSliderQuietly(QSlider *slider, bool &quiet, int value);

// Sends `slider`'s value with `send`; a move while it is on its way is not
// queued: when it has gone the latest position follows if it differs.
// `sending` keeps a second call out meanwhile.
void SendLatestPosition(ServicePanelContext &context, QSlider *slider, bool &sending,
                        const std::function<void(PanelChannel &, int)> &send);

class TriacPage : public ServicePanelPage {
    Q_OBJECT
public:
    explicit TriacPage(ServicePanelContext &context, QWidget *parent = nullptr);
    ~TriacPage() override;

    void pageShown() override;
    void panelClosed() override;
    // The sweep ends with the link; nothing can be sent to switch the relay off.
    void welderLinkLost() override;

    void TrackBar1Change();           // the count moved
    void Button13Click();             // "Wyślij"
    void Button14Click();             // "+"
    void Button15Click();             // "-"
    void Button16Click();             // "Set" the minimum
    void Button17Click();             // "Set" the maximum
    void SBStartAutroTriakClick();    // "Start auto triak" / "Stop auto triak"
    void TimerTriakTimer();           // one step of the sweep
    void SpeedButton79Click();        // triac relay on
    void SpeedButton80Click();        // triac relay off
    void SpeedButton95Click(int tag); // power relay
    void SpeedButton73Click(int tag); // resistance measurement relay
    void SpeedButton77Click(int tag); // ohms gain
    void SpeedButton76Click();        // resistance calibration

    // The count set by a preset button, then the change handling.
    void SetTriacCount(int count);
    // The range from Edit4 and Edit5 (false with a message when it can't be).
    bool ApplyRange();

    bool AutoTriacRunning = false;
    int LastTriacPosition = 0;
    QTimer *TimerTriak = nullptr; // 500 ms, the sweep

private:
    void setCountQuietly(int count);
    void showCount();
    void sendCount(bool purge);
    // Ends the sweep: the relay off (unless the link is gone), and the log to
    // the clipboard when the sweep ran to its end.
    void stopSweep(bool switchRelayOff, bool copyLog);

    std::unique_ptr<Ui::TriacPage> ui_;
    std::shared_ptr<TriacPresets> presets_;
    bool quiet_ = false;   // the track bar is being set in code
    bool sending_ = false; // a count is on its way
};
