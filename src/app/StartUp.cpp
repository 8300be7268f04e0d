#include "app/StartUp.h"

#include "app/AboutBox.h"
#include "app/Mainform.h"
#include "app/MainformKeypad.h"
#include "app/OptionsWindowHost.h"
#include "app/ServicePanelHost.h"
#include "dialogs/Kalendarz.h"
#include "dialogs/OknoPodgladu.h"
#include "link/HIDDevice.h"
#include "link/Klawiatura.h"
#include "link/LinkInputWatch.h"
#include "link/WyszukiwanieZgrzewarki.h"
#include "link/ZwrotnicaDanych.h"
#include "online/Help.h"
#include "online/Update.h"
#include "reports/Opcje.h"
#include "reports/WaitInfoWindow.h"
#include "service/PanelSerwis.h"
#include "settings/Settings.h"
#include "texts/ControlTexts.h"
#include "texts/Tekstyekranowe.h"
#include "transfers/PobieranieDanych.h"
#include "transfers/WybierzDaneDoPobrania.h"

#include <QApplication>
#include <QScreen>

ApplicationWindows::ApplicationWindows() = default;
ApplicationWindows::ApplicationWindows(ApplicationWindows &&) noexcept = default;
ApplicationWindows &ApplicationWindows::operator=(ApplicationWindows &&) noexcept = default;

// Members go in reverse order: the modules first, the main window last.
ApplicationWindows::~ApplicationWindows()
{
    // Nothing is made for a main window that is gone.
    AboutBox.setMaker(nullptr);
    FormCalendar.setMaker(nullptr);
    FormKeypad.setMaker(nullptr);
    PanelSerwisowy.setMaker(nullptr);
    FormOpcje.setMaker(nullptr);
    FormHelp.setMaker(nullptr);
    CheckUpdate.setMaker(nullptr);
    FOknoPodgladu.setMaker(nullptr);
    // The stream receiver stops watching the USB link before it goes.
    if (mainWindow && mainWindow->USART)
        mainWindow->USART->watchHid(nullptr);
}

ApplicationWindows CreateApplicationWindows()
{
    ApplicationWindows w;

    // MForm
    w.mainWindow = std::make_unique<TMForm>();
    TMForm *main = w.mainWindow.get();

    // The windows not shown at start are made when first needed (their
    // pointer's first use), in the state they would have had from here: the
    // same owner, host and settings.

    // AboutBox
    AboutBox.setMaker([main] { new TAboutBox([main] { return main->UiLanguage; }, main); });

    // HID_Device
    w.hidDevice = std::make_unique<THID_Device>();
    main->USART->watchHid(w.hidDevice.get());

    // FormCalendar
    FormCalendar.setMaker([main] { FormCalendar = new TFormCalendar(main); });

    // FormKeypad
    FormKeypad.setMaker([main] { new TFormKeypad(MainWindowKeypadHost(*main), main); });

    // PanelSerwisowy
    // Technician mode is the setting "TechnicianMode" (off when missing); the
    // panel takes it when it is created.
    if (main->AppSettings && main->AppSettings->HasValue(QStringLiteral("TechnicianMode")))
        main->TechnicianMode =
            SettingsTextToBool(main->AppSettings->ReadValue(QStringLiteral("TechnicianMode")))
                .value_or(false);
    PanelSerwisowy.setMaker([main] {
        auto *panel = new TPanelSerwisowy(std::make_unique<MainWindowPanelHost>(*main), main);
        panel->setSelectedWeld(main->SelectedServiceWeld());
    });

    // FOknoPodgladu
    FOknoPodgladu.setMaker([main] { new TFOknoPodgladu(main); });

    // FormStartPobierania, Wyszukaj: made by their first use, startDialog(main)
    // and searchWindow(main).

    // ZwrotnicaPortuDanych
    w.dataPortSwitch = std::make_unique<TZwrotnicaPortuDanych>();

    // FormOpcje
    FormOpcje.setMaker([main] {
        auto *options = new TFormOpcje(std::make_unique<OptionsWindowHost>(*main), main);
        options->ApplyLanguageTexts(main->UiLanguage);
    });

    // FormLoading: made by its first use, formLoading(main).

    // ReportView

    // FPobieranieDanych
    w.progressWindow = std::make_unique<TFPobieranieDanych>();
    main->AttachProgressWindow(*w.progressWindow);

    // CheckUpdate
    // Made when the update check has something to show or the user asks for it.
    CheckUpdate.setMaker([main] {
        auto *window = new TCheckUpdate(main);
        main->AttachUpdateWindow(*window);
        ApplyControlTexts(window, UpdateWindowTexts, main->UiLanguage);
    });

    // FormHelp
    FormHelp.setMaker(
        [main] { new TFormHelp([main] { return main->LanguageUrlParameter(); }, main); });

    return w;
}

void ShowMainWindow(ApplicationWindows &windows)
{
    TMForm *mainWindow = windows.mainWindow.get();
    QObject::connect(mainWindow, &TMForm::mainWindowClosed, qApp, &QCoreApplication::quit);
    // Without a window manager "maximised" means nothing: start at the screen's size.
    if (QScreen *screen = mainWindow->screen())
        mainWindow->setGeometry(screen->availableGeometry());
    mainWindow->showMaximized();
}
