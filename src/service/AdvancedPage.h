#pragma once
// The advanced page: the welder's display language and its optional checks
// and functions, each switched on or off (FeatureSwitchExchange).

#include "service/ServicePanelPage.h"

#include <functional>
#include <memory>

class FeatureSwitchExchange;

namespace Ui {
class AdvancedPage;
}

class AdvancedPage : public ServicePanelPage {
    Q_OBJECT
public:
    explicit AdvancedPage(ServicePanelContext &context, QWidget *parent = nullptr);
    ~AdvancedPage() override;

    // The user's choice of a language: sent at once.
    void ComboJezykChange(int index);
    // A switch's "Włącz" or "Wyłącz" (ButKopWynDoSch, Kalibruj).
    void SetFeatureSwitch(int number, bool on);
    void Speed();              // the resistance check on
    void SpeedButton82Click(); // the resistance check off

private:
    // Runs `work` as the panel's exchange, unless the panel is busy.
    void runSwitch(const std::function<void(FeatureSwitchExchange &)> &work);

    std::unique_ptr<Ui::AdvancedPage> ui_;
};
