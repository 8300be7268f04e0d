/*
 * In notify, any exception that escapes an event handler becomes a message and is shown in an
 * error box, and false is returned for that event. CurrentExceptionMessage rethrows the exception
 * in flight to sort it by type. CommErrorMessage adds the system error number and its strerror
 * text to a serial port message. UseQtTranslations keeps at most one Polish Qt translator
 * installed, held in a function-local static.
 */
#include "app/Application.h"

#include "link/CommPort.h"
#include "platform/Prompts.h"
#include "settings/Settings.h"
#include "texts/ControlTexts.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>
#include <exception>
#include <memory>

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

void UseQtTranslations(int language)
{
    static QTranslator *polish = nullptr; // installed while the interface is Polish
    const bool wanted = language == 0;
    // Nothing to do when the wanted state already holds: Polish wanted and installed, or neither.
    if (wanted == (polish != nullptr))
        return;
    if (!wanted) {
        QCoreApplication::removeTranslator(polish);
        delete polish;
        polish = nullptr;
        return;
    }
    // If loading fails, the unique_ptr frees the translator and nothing is installed, so Qt stays
    // in English and a later call tries again.
    auto translator = std::make_unique<QTranslator>();
    // "qt" is the catalogue of all Qt modules' translations.
    if (!translator->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qt"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    polish = translator.release();
    QCoreApplication::installTranslator(polish);
}

QString CurrentExceptionMessage()
{
    try {
        // Must be called inside a catch block: the bare throw rethrows the exception being
        // handled, and the handlers below pick the message by its type.
        throw;
    } catch (const ESettingsError &e) {
        return e.message(currentUiLanguage());
    } catch (const ECommError &e) {
        return CommErrorMessage(e, currentUiLanguage());
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString();
    }
}

QString CommErrorMessage(const ECommError &error, int language)
{
    QString text;
    switch (error.ErrorCode) {
    case ECommError::PortNotOpen:
        text = TxtSerialPortNotOpen.text(language);
        break;
    case ECommError::WriteFailed:
        text = TxtSerialPortWriteFailed.text(language);
        break;
    case ECommError::ReadFailed:
        text = TxtSerialPortReadFailed.text(language);
        break;
    default:
        text = TxtSerialPortError.text(language).arg(error.ErrorCode);
        break;
    }
    const int system = int(error.SystemError);
    return text
           + TxtSystemReason.text(language).arg(system).arg(
               QString::fromLocal8Bit(std::strerror(system)));
}

void ShowException(const QString &message)
{
    showError(QApplication::activeWindow(), message);
}
