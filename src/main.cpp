#include "app/Application.h"
#include "app/Mainform.h"
#include "dialogs/Kalendarz.h"
#include "link/CommPort.h"
#include "link/HIDDevice.h"
#include "link/WyszukiwanieZgrzewarki.h"
#include "link/ZwrotnicaDanych.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "reports/WaitInfoWindow.h"
#include "transfers/PobieranieDanych.h"
#include "transfers/WybierzDaneDoPobrania.h"

#include <QScreen>

#include <memory>

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SolvarenkoX"));
    std::unique_ptr<TMForm> mainWindow;
    try {
        // Every file the program names without a folder lives in the working folder.
        if (!Paths::enterWorkingFolder())
            showError(nullptr, QStringLiteral("Nie można utworzyć folderu roboczego: ")
                                   + Paths::workingFolder());

        // The windows, in this order; the first is the main window.
        mainWindow = std::make_unique<TMForm>();
        mainWindow->WelderPortIsOpen = [] { return WelderPort.PortOpened(); };

        // AboutBox

        // HID_Device
        auto hidDevice = std::make_unique<THID_Device>();

        // FormCalendar
        FormCalendar = new TFormCalendar(mainWindow.get());

        // FormKeypad

        // PanelSerwisowy

        // FOknoPodgladu

        // FormStartPobierania
        new TFormStartPobierania(mainWindow.get());

        // Wyszukaj
        new TWyszukaj(mainWindow.get());

        // ZwrotnicaPortuDanych
        auto dataPortSwitch = std::make_unique<TZwrotnicaPortuDanych>();

        // FormOpcje

        // FormLoading
        new TFormLoading(mainWindow.get()); // owned by the main window

        // ReportView

        // FPobieranieDanych
        auto progressWindow = std::make_unique<TFPobieranieDanych>();

        // CheckUpdate

        // FormHelp

        QObject::connect(mainWindow.get(), &TMForm::mainWindowClosed, &app, &QApplication::quit);
        // Without a window manager "maximised" means nothing: start at the screen's size.
        if (QScreen *screen = mainWindow->screen())
            mainWindow->setGeometry(screen->availableGeometry());
        mainWindow->showMaximized();
        app.exec();
    } catch (...) {
        ShowException(CurrentExceptionMessage());
    }
    return 0;
}
