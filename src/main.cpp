/*
 * Starts the program: it prepares the web engine, creates the application with its name and icon,
 * enters the working folder, creates and shows the windows and runs the event loop.
 */
#include "BuildSettings.h"
#include "app/AboutBox.h"
#include "app/Application.h"
#include "app/StartUp.h"
#include "online/WebPage.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"

int main(int argc, char *argv[])
{
    PrepareWebEngine();
    TApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(BuildSettings::ProgramName));
    QApplication::setWindowIcon(ProgramIcon());
    try {
        // Every file the program names without a folder lives in the working folder.
        if (!Paths::enterWorkingFolder())
            showError(nullptr, QStringLiteral("Nie można utworzyć folderu roboczego: ")
                                   + Paths::workingFolder());

        ApplicationWindows windows = CreateApplicationWindows();
        ShowMainWindow(windows);
        app.exec();
    } catch (...) {
        // Any exception that reaches here is shown as a message, and the program still exits with
        // 0.
        ShowException(CurrentExceptionMessage());
    }
    return 0;
}
