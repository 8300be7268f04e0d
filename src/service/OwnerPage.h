#pragma once
// The owner data page: the welder's owner lines, inventory number and the
// two bits of its configuration word (OwnerDataExchange). Read when the
// user opens the page.

#include "service/OwnerDataExchange.h"
#include "service/ServicePanelPage.h"

#include <memory>

namespace Ui {
class OwnerPage;
}

class OwnerPage : public ServicePanelPage {
    Q_OBJECT
public:
    explicit OwnerPage(ServicePanelContext &context, QWidget *parent = nullptr);
    ~OwnerPage() override;

    // Reads the configuration register, the owner lines and the inventory
    // number (the panel's PageControl1Change for this page).
    void pageShown() override;

    void Button45Click(); // write the owner lines
    void Button47Click(); // write the inventory number
    // Run on every change of the check box or of the start-screen choice
    // that the page did not make itself (mouse, keyboard, an accessibility
    // tool's action), after the control took its new state.
    void CBCzytajTraceabilityMouseDown(bool checked);
    void RadioButton2MouseDown();

private:
    // Puts the configuration word's two bits into the controls, without
    // running their handlers.
    void ShowConfigWord(int word);
    void WriteConfigWord(PanelCommand command, int bit, bool set);

    std::unique_ptr<Ui::OwnerPage> ui_;
    bool showingWord_ = false; // ShowConfigWord is setting the controls
};
