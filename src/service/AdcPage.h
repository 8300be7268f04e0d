#pragma once
// The ADC page: the welder's eight analogue channels read, scaled and
// followed in statistics, the channels the welder scans, the reference
// meter, and on its board tabs the DAC output and its routing, the triac
// presets, the converter's delay and the measurement converter's settings.

#include "service/AdcReplies.h"
#include "service/ServicePanelPage.h"

#include <QByteArray>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
class TriacPresets;
namespace Ui {
class AdcPage;
}

class AdcPage : public ServicePanelPage {
    Q_OBJECT
public:
    explicit AdcPage(ServicePanelContext &context, QWidget *parent = nullptr);
    ~AdcPage() override;

    // The auto-read ends with the link: the box is cleared, so it stays off.
    void welderLinkLost() override;
    // Its timer runs while the panel is shown.
    void panelOpened() override;
    void panelClosed() override;

    void BPobierzClick();              // "Pobierz": read the channels
    void AutoReadTimer();              // the 300 ms re-read
    void Button9Click();               // "Programuj ustawienia ADC"
    void Button10Click();              // "Pobierz ustawienia ADC"
    void Button7Click();               // "All ON"
    void Button8Click();               // "All OFF"
    void SpeedButton84Click();         // reset the raw statistics
    void SpeedButton86Click();         // reset the volts statistics
    void SpeedButton87Click();         // M1 from the reference meter
    void BMienikPradClick();           // M2 from the reference meter
    void Button2Click();               // M5 from the reference meter
    void SpeedButton85Click();         // "Ustaw preskaler ADC"
    void CBDACChannelADCChange();      // the DAC channel's volts in red
    void TrackBarDACChange();          // the DAC value moved
    void SpeedButton92Click(int tag);  // DAC1 onto amplifier 1
    void SpeedButton96Click(int tag);  // DAC1 onto amplifier 2
    void SpeedButton50Click();         // the converter's delay
    void SpeedButton75Click();         // the measurement converter's gain
    void SpeedButton83Click();         // the scan count
    void BitBtn10Click(int tag);       // transmission START/STOP
    void BitBtn13Click(int tag);       // inhibit
    void SpeedButton99Click(int tag);  // resistance relay (as on the triac page)
    void SpeedButton101Click(int tag); // ohms gain (as on the triac page)

    // The converter's transmission runs from its START until a STOP went out.
    WelderActivity welderActivity() const override;
    void stopWelderActivity() override;

    // The last read got its reply: the re-read may run.
    bool AdcReadDone = false;
    QTimer *AutoSystemClockRefresh = nullptr; // 300 ms, while the panel is shown

private:
    struct ChannelControls {
        QLabel *raw, *volts, *rawMax, *rawMin, *rawDiff, *voltMax, *voltMin, *voltDiff;
        QProgressBar *gauge;
        QCheckBox *on;
        QLineEdit *multiplier;
    };
    // Puts `text` into channel `k`'s multiplier when it is in range (or no
    // number at all, which reads as "ERR"); else the field keeps its value
    // and a message names the range. False when refused.
    bool setMultiplier(int k, const QString &text);
    void multiplierEdited(int k);
    void showReading(const QByteArray &line);
    void showStatistics();
    void resetStatistics(bool volts);
    void showDerived();
    void sendDac();
    void routeDac(int amplifier, int tag);

    std::unique_ptr<Ui::AdcPage> ui_;
    std::shared_ptr<TriacPresets> presets_;
    std::array<ChannelControls, AdcReplies::ChannelCount> channels_{};
    std::array<QString, AdcReplies::ChannelCount> multipliers_; // the texts in force
    std::array<AdcReplies::RunningStat, AdcReplies::ChannelCount> rawStats_{}, voltStats_{};
    bool sendingDac_ = false;
    bool transmitting_ = false;
};
