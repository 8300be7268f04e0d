#pragma once
// The service settings page: a new welder's model, serial number, clock,
// weld counters and edition; its calibration, sale and first-weld dates and
// calibration period (ServiceSettingsExchange); its lamps; and the scanner
// test, which sends a fitting barcode as if it were scanned.

#include "service/ServicePanelPage.h"

#include <memory>

class QTimer;
namespace Ui {
class ServiceSettingsPage;
}

class ServiceSettingsPage : public ServicePanelPage {
    Q_OBJECT
public:
    explicit ServiceSettingsPage(ServicePanelContext &context, QWidget *parent = nullptr);
    ~ServiceSettingsPage() override;

    void SpeedButton4Click();        // the model
    void Button40Click();            // the serial number
    void Button12Click();            // the clock
    void Button41Click();            // the calibration date
    void Button43Click();            // the sale and first-weld dates
    void Button42Click();            // reset the weld counters
    void BBSetTypBSCClick();         // edition BSC
    void BBSetTypADVClick();         // edition ADV
    void SpeedButton56Click();       // the calibration period
    void SpeedButton5Click();        // "Dzisiaj": the calibration date
    void SpeedButton7Click();        // "Dzisiaj": the sale date
    void SpeedButton45Click();       // "Zeruj": no first weld yet
    void SBBlueLedOnClick(int lamp); // a lamp button (ServiceSettings::LampButtons)
    void Button1Click();             // the scanner test

    // "Aktualizuj zegar": while ticked and the panel is shown, every 300 ms
    // the PC's date and time go into the clock edits.
    void AutoSystemClockRefreshTimer();
    void panelOpened() override;
    void panelClosed() override;
    QTimer *AutoSystemClockRefresh = nullptr;

private:
    std::unique_ptr<Ui::ServiceSettingsPage> ui_;
};
