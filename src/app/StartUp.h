#pragma once
// The windows and modules the program creates at start-up, in their fixed
// order (the first is the main window). They live until the program ends;
// each is also reached through its global pointer.

#include <memory>

class TMForm;
class THID_Device;
class TZwrotnicaPortuDanych;
class TFPobieranieDanych;

struct ApplicationWindows {
    std::unique_ptr<TMForm> mainWindow;
    std::unique_ptr<THID_Device> hidDevice;
    std::unique_ptr<TZwrotnicaPortuDanych> dataPortSwitch;
    std::unique_ptr<TFPobieranieDanych> progressWindow;
    // Windows owned by the main window (date-range dialog, download start
    // dialog, search window, wait window) go with it.

    ApplicationWindows();
    ApplicationWindows(ApplicationWindows &&) noexcept;
    ApplicationWindows &operator=(ApplicationWindows &&) noexcept;
    ~ApplicationWindows();
};

// Creates every window of the program, in order. Throws what a window's
// creation throws.
ApplicationWindows CreateApplicationWindows();

// Shows the main window maximised; the application quits when it has closed.
void ShowMainWindow(ApplicationWindows &windows);
