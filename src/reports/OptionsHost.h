#pragma once
// What the options window needs of the main window: the program's settings,
// a protocol preview from the window's working copy, and the platform login.
// Implemented by OptionsWindowHost (app/OptionsWindowHost.h).

class TSettings;

class OptionsHost {
public:
    virtual ~OptionsHost() = default;
    // The program's settings (AppSettings); null before they exist.
    virtual TSettings *settings() = 0;
    // The welding protocol of the shown table (or of the sample lines while
    // no table is shown) from `work`, shown in the preview.
    virtual void previewProtocol(const TSettings &work) = 0;
    // The platform login with the saved settings, the platform page shown.
    virtual void login() = 0;
};
