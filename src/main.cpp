#include "BuildSettings.h"
#include "app/Application.h"
#include "app/Mainform.h"
#include "app/StartUp.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"

#include <QScreen>

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(BuildSettings::ProgramName));
    try {
        // Every file the program names without a folder lives in the working folder.
        if (!Paths::enterWorkingFolder())
            showError(nullptr, QStringLiteral("Nie można utworzyć folderu roboczego: ")
                                   + Paths::workingFolder());

        ApplicationWindows windows = CreateApplicationWindows();
        TMForm *mainWindow = windows.mainWindow.get();
        QObject::connect(mainWindow, &TMForm::mainWindowClosed, &app, &QApplication::quit);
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
