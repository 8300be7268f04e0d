#pragma once
// The program's windows as an exchange with the welder sees them: the
// progress window shows its activities and the red no-reply display, the
// main window's progress bar its steps, and the progress window's cancel
// button its stop request; questions are the program's message boxes.

#include "link/ExchangeSeams.h"

class QWidget;
class TMForm;

class ProgressWindowSeam final : public ExchangeProgress {
public:
    explicit ProgressWindowSeam(TMForm &form) : form_(form) {}
    void showActivity(const TextPair &text) override;
    void setProgress(int value, int maximum) override;
    bool stopRequested() override;
    void welderNotResponding() override;
    void logLine(const QString &) override {}

private:
    TMForm &form_;
};

// Closes the progress window when it is open.
void CloseProgressWindow();
