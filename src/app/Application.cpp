#include "app/Application.h"

#include "platform/Prompts.h"
#include "settings/Settings.h"
#include "texts/ControlTexts.h"

#include <exception>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(CurrentExceptionMessage());
    }
    return false;
}

QString CurrentExceptionMessage()
{
    try {
        throw;
    } catch (const ESettingsError &e) {
        return e.message(currentUiLanguage());
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString();
    }
}

void ShowException(const QString &message)
{
    showError(QApplication::activeWindow(), message);
}
