/*
 * Connects the language combo and the feature-switch button pairs to exchanges with the welder.
 * Each action returns silently while the panel is busy; otherwise it runs as the context's
 * exchange. The switch buttons are looked up by object name from SwitchButtons, whose pair k
 * belongs to FeatureSwitches()[k], so both tables must keep the same order.
 */
#include "service/AdvancedPage.h"

#include "service/FeatureSwitchExchange.h"
#include "service/PanelLink.h"
#include "service/ServiceSettingsExchange.h"

#include "ui_AdvancedPage.h"

using namespace ServiceSettings;

namespace {

// The "Włącz" and "Wyłącz" buttons of each switch, in the order of FeatureSwitches().
constexpr std::array<std::pair<int, int>, FeatureSwitchCount> SwitchButtons{{
    {31, 32},
    {35, 36},
    {37, 38},
    {33, 34},
    {27, 28},
    {61, 62},
    {29, 30},
    {43, 44},
    {46, 47},
    {48, 49},
    {39, 40},
    {69, 70},
    {71, 72},
}};

} // namespace

AdvancedPage::AdvancedPage(ServicePanelContext &context, QWidget *parent)
    : ServicePanelPage(context, parent), ui_(std::make_unique<Ui::AdvancedPage>())
{
    ui_->setupUi(this);
    ui_->ComboJezyk->addItems(LanguageNames());
    // With no item current, nothing looks chosen until the technician picks a language.
    ui_->ComboJezyk->setCurrentIndex(-1);
    // Only the user's choice sends: setting the combo from code doesn't.
    connect(ui_->ComboJezyk, &QComboBox::activated, this, &AdvancedPage::ComboJezykChange);

    for (int k = 0; k < FeatureSwitchCount; ++k) {
        // For k = 0, SpeedButton31 switches FeatureSwitches()[0] on and SpeedButton32 switches it
        // off. The number is captured by value in each lambda.
        const int number = FeatureSwitches()[k].number;
        const auto [on, off] = SwitchButtons[k];
        auto *onButton = findChild<QPushButton *>(QStringLiteral("SpeedButton%1").arg(on));
        auto *offButton = findChild<QPushButton *>(QStringLiteral("SpeedButton%1").arg(off));
        connect(onButton, &QPushButton::clicked, this,
                [this, number] { SetFeatureSwitch(number, true); });
        connect(offButton, &QPushButton::clicked, this,
                [this, number] { SetFeatureSwitch(number, false); });
    }
    connect(ui_->SpeedButton81, &QPushButton::clicked, this, &AdvancedPage::Speed);
    connect(ui_->SpeedButton82, &QPushButton::clicked, this, &AdvancedPage::SpeedButton82Click);
}

AdvancedPage::~AdvancedPage() = default;

void AdvancedPage::ComboJezykChange(int index)
{
    // Index -1 is the "nothing chosen" state set in the constructor, so it never sends.
    if (index < 0 || context().busy())
        return;
    context().runExchange(
        [&](PanelChannel &channel) { ServiceSettingsExchange(channel).SetLanguage(index); });
}

void AdvancedPage::SetFeatureSwitch(int number, bool on)
{
    runSwitch([&](FeatureSwitchExchange &exchange) { exchange.SetSwitch(number, on); });
}

void AdvancedPage::Speed()
{
    runSwitch([](FeatureSwitchExchange &exchange) { exchange.SetResistanceCheck(true); });
}

void AdvancedPage::SpeedButton82Click()
{
    runSwitch([](FeatureSwitchExchange &exchange) { exchange.SetResistanceCheck(false); });
}

void AdvancedPage::runSwitch(const std::function<void(FeatureSwitchExchange &)> &work)
{
    if (context().busy())
        return;
    context().runExchange([&](PanelChannel &channel) {
        FeatureSwitchExchange exchange(channel);
        work(exchange);
        // The progress display is closed from inside the exchange, after the work; the language
        // exchange does not do this.
        context().closeProgress();
    });
}
