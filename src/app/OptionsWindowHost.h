#pragma once
// The main window as the options window's host (reports/OptionsHost.h).

#include "reports/OptionsHost.h"

class TMForm;

class OptionsWindowHost final : public OptionsHost {
public:
    explicit OptionsWindowHost(TMForm &form) : form_(form) {}

    TSettings *settings() override;
    void previewProtocol(const TSettings &work) override;
    void login() override;

private:
    TMForm &form_;
};
