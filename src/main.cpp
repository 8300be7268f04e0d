#include "app/Application.h"
#include "app/Mainform.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"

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

        // AboutBox

        // HID_Device

        // FormCalendar

        // FormKeypad

        // PanelSerwisowy

        // FOknoPodgladu

        // FormStartPobierania

        // Wyszukaj

        // ZwrotnicaPortuDanych

        // FormOpcje

        // FormLoading

        // ReportView

        // FPobieranieDanych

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
